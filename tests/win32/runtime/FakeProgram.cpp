/*
 * Pairs a hand-written 32-bit click handler with the binding and control tree that lead the
 * runtime to it. The constructor makes the tree, then fills one event table per control and copies
 * its slots into the binding; only the option array's first slot holds code. An event arrives with
 * the sink's address, 72 into the instance, and taking off 71 leaves the instance plus 1, whose
 * low bit the handler saves as a flag and clears from the pointer. The direct entry skips the
 * subtraction, so its caller passes the instance itself. Seven blocks then assign true only where
 * the index equals the block number less one.
 */
#include "FakeProgram.h"

#include <string>

#include "formsrt/Abi.h"

// Option1_Click as the program has it: registered for its whole run, seven blocks of accessor,
// reference store, `Visible` assignment, call-result check and reference release, and the one
// way out through its exit sequence. The frame is the registration record: ebp-20 next,
// ebp-16 handler, ebp-12 descriptor, ebp-8 result word, ebp-4 the reference variable.
__asm__(R"(
    .text
    .globl _fake_event_entry
_fake_event_entry:
    subl $71, 4(%esp)
    .globl _fake_direct_entry@8
_fake_direct_entry@8:
    jmp _fake_option1_click

_fake_option1_click:
    pushl %ebp
    movl %esp, %ebp
    subl $20, %esp
    movl $_ProcExceptionHandler, -16(%ebp)
    movl $_fake_descriptor, -12(%ebp)
    movl %fs:0, %eax
    movl %eax, -20(%ebp)
    leal -20(%ebp), %eax
    movl %eax, %fs:0
    movl 8(%ebp), %eax
    movl %eax, %ecx
    andl $1, %ecx
    movl %ecx, -8(%ebp)
    andl $-2, %eax
    movl %eax, 8(%ebp)
    pushl %eax
    movl (%eax), %ecx
    call *4(%ecx)
    movl $0, -4(%ebp)

    .macro FAKE_BLOCK n
    movl 8(%ebp), %eax
    pushl %eax
    movl (%eax), %ecx
    call *(12 + 4 * (\n + 1))(%ecx)
    pushl %eax
    leal -4(%ebp), %ecx
    pushl %ecx
    call _RefStore@8
    movl 12(%ebp), %ecx
    movw (%ecx), %cx
    xorl %edx, %edx
    cmpw $(\n - 1), %cx
    jne .Lassign\@
    decl %edx
.Lassign\@:
    pushl %edx
    pushl %eax
    movl (%eax), %ecx
    call *140(%ecx)
    testl %eax, %eax
    jns .Lrelease\@
    pushl $140
    pushl $_fake_picture_iid
    pushl -4(%ebp)
    pushl %eax
    call _CallResultCheck@16
.Lrelease\@:
    leal -4(%ebp), %ecx
    pushl %ecx
    call _RefRelease@4
    .endm

    FAKE_BLOCK 1
    FAKE_BLOCK 2
    FAKE_BLOCK 3
    FAKE_BLOCK 4
    FAKE_BLOCK 5
    FAKE_BLOCK 6
    FAKE_BLOCK 7
    movl $0, -8(%ebp)

_fake_exit_sequence:
    movl 8(%ebp), %eax
    pushl %eax
    movl (%eax), %ecx
    call *8(%ecx)
    movl -8(%ebp), %eax
    movl -20(%ebp), %ecx
    movl %ecx, %fs:0
    leave
    ret $8

_fake_cleanup_block:
    leal -4(%ebp), %eax
    pushl %eax
    call _RefRelease@4
    ret

    .section .rdata
    .p2align 2
_fake_descriptor:
    .short 5, 8
    .long _fake_exit_sequence, 0, _fake_cleanup_block
_fake_picture_iid:
    .byte 0x91, 0x4F, 0xAD, 0x33, 0x99, 0x66, 0xCF, 0x11
    .byte 0xB7, 0x0C, 0x00, 0xAA, 0x00, 0x60, 0xD3, 0x93
    .text
)");

extern "C" {
// Only the address of this label is used, so its type does not matter. It is code that expects a
// return address and then the handler's two arguments on the stack.
extern char fake_event_entry;
std::int32_t __stdcall fake_direct_entry(void* firstArgument, std::int16_t* index);
}

namespace forms::win32::testing {
namespace {

struct Entry {
  const char* name;
  std::uint16_t controlId;
  std::uint16_t events;
};
// The viewer's control table order, which fixes the sink places 52 + 4 * position.
constexpr std::array<Entry, 10> kEntries = {{{"Image7", 9, 13},
                                             {"Image6", 8, 13},
                                             {"Image1", 3, 13},
                                             {"Frame1", 2, 13},
                                             {"Form", ControlBinding::kFormItself, 31},
                                             {"Option1", 1, 19},
                                             {"Image5", 7, 13},
                                             {"Image4", 6, 13},
                                             {"Image3", 5, 13},
                                             {"Image2", 4, 13}}};

std::uint32_t Address(const void* p) {
  return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(p));
}

// Six words come first, then one slot per event, so event n is word 6 + n and 19 events make 25
// words. Words 3 to 5 hold the interface functions that a sink, which points at word 3, finds as
// its first three members. A slot left 0 is an unbound event.
std::vector<std::uint32_t> EventTable(std::uint16_t events) {
  std::vector<std::uint32_t> table(6 + events, 0);
  table[3] = Address(reinterpret_cast<const void*>(&EVENT_SINK_QueryInterface));
  table[4] = Address(reinterpret_cast<const void*>(&EVENT_SINK_AddRef));
  table[5] = Address(reinterpret_cast<const void*>(&EVENT_SINK_Release));
  return table;
}

stream::Record Control(std::string name, std::uint8_t id, stream::ClassCode classCode,
                       std::optional<std::int16_t> index = std::nullopt) {
  stream::Record record;
  // Record 0 is the form, the parent of the other records; ViewerTree clears this again for the
  // form itself.
  record.parent = 0;
  record.name = std::move(name);
  record.controlId = id;
  record.arrayIndex = index;
  record.classCode = classCode;
  return record;
}

stream::FormTree ViewerTree() {
  stream::FormTree tree;
  tree.header.highestControlId = 9;
  tree.records.push_back(Control("Form1", 0, stream::ClassCode::kForm));
  tree.records.front().parent.reset();
  for (std::int16_t index = 6; index >= 0; --index) {
    tree.records.push_back(Control("Option1", 1, stream::ClassCode::kOptionButton, index));
  }
  tree.records.push_back(Control("Frame1", 2, stream::ClassCode::kFrame));
  for (std::uint8_t n = 7; n >= 1; --n) {
    tree.records.push_back(Control("Image" + std::to_string(n), static_cast<std::uint8_t>(n + 2),
                                   stream::ClassCode::kPicture));
  }
  return tree;
}

}  // namespace

FakeProgram::FakeProgram() : tree(ViewerTree()) {
  for (std::size_t i = 0; i < kEntries.size(); ++i) {
    eventTables[i] = EventTable(kEntries[i].events);
    // Word 6 is event 0 of the option array. It must be set before the slots are copied into the
    // binding below, or the binding would show it as unbound.
    if (kEntries[i].controlId == 1) eventTables[i][6] = EventEntry();
    ControlBinding control;
    control.controlId = kEntries[i].controlId;
    // The option array at position 5 gets 52 + 4 * 5 = 72, which is kOptionArraySink.
    control.sinkPlace = static_cast<std::uint32_t>(52 + 4 * i);
    // This is the address of the vector's own storage, so the table must not be resized from here
    // on, and the binding is good only while this object's tables exist.
    control.eventTable = Address(eventTables[i].data());
    control.handlerSlots.assign(eventTables[i].begin() + 6, eventTables[i].end());
    binding.controls.push_back(control);
  }
}

std::uint32_t FakeProgram::EventEntry() {
  return Address(&fake_event_entry);
}

std::int32_t FakeProgram::CallDirect(void* firstArgument, std::int16_t* index) {
  return fake_direct_entry(firstArgument, index);
}

}  // namespace forms::win32::testing
