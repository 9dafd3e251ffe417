// A stand-in for formsrt.dll that runs the real program's Option1_Click against a form and
// pictures of its own. The test is the program itself, started beside this DLL: the entry stub
// hands the project header to StartRoutine, which runs the cases and ends the process with their
// result. The run-time error path resumes as the binary interface says: at the registration
// record, clean-up block first, then the exit sequence.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "formsrt/Abi.h"
#include "formsrt/UnusedImports.h"
#include "records/ProjectWalker.h"

using forms::abi::FrameRecord;
using Reference = forms::abi::Unknown;

namespace {

enum class Kind { kAccess, kVisible, kCheck, kRelease, kFormRelease };

// One logged call. Equality compares all three members, so a test can hold a whole sequence
// against the expected one, order included.
struct Call {
  Kind kind;
  int id;
  std::int32_t value = 0;
  friend bool operator==(const Call&, const Call&) = default;
};

// Googletest finds this by argument type and uses it when a comparison fails. The names have to
// stay in the order of Kind.
void PrintTo(const Call& call, std::ostream* out) {
  const char* names[] = {"access", "visible", "check", "release", "form-release"};
  *out << names[static_cast<int>(call.kind)] << "(" << call.id << ", " << call.value << ")";
}

// The table pointer has to come first, because the program calls members through the word at the
// object's address.
struct Object {
  void* const* table;
  int refs;
  int id;
};

constexpr std::int32_t kFailure = static_cast<std::int32_t>(0x80004005);

// What one run records and how it is to misbehave. A failingId of 0 means no failure, since the
// blocks use picture ids 3 to 9.
struct World {
  std::vector<Call> calls;
  int failingId = 0;
  std::int16_t* index = nullptr;
  std::int16_t indexAfterBlock3 = 0;  // written over Index once picture id 5 is accessed
  bool rewriteIndex = false;
  std::vector<std::uint32_t> flagsSeen;  // the registration record's result word, per assignment
  std::vector<bool> heldSeen;            // whether the record's reference was the picture
} world;

// Indexed directly by control id, which leaves entry 0 without an accessor.
Object pictures[10];
// Serves as the form object at its start and gives the sink addresses behind it. The alignment
// leaves the low address bit free for the flag that the event entry sets.
alignas(8) std::uint8_t instance[128];
Object& Form() {
  return *reinterpret_cast<Object*>(instance);
}

// On 32-bit Windows fs:0 holds the newest exception registration, which is the procedure's own
// while its body runs.
FrameRecord* Head() {
  return reinterpret_cast<FrameRecord*>(__readfsdword(0));
}

extern "C" {
std::int32_t __stdcall QueryInterfaceMember(Object*, const void*, void**) {
  return kFailure;
}
std::uint32_t __stdcall AddRefMember(Object* self) {
  return ++self->refs;
}
std::uint32_t __stdcall ReleaseMember(Object* self) {
  // Logs the form alone. Releases of a picture are logged in RefRelease, so one made here shows up
  // in the count and not in the call list.
  if (self == &Form()) world.calls.push_back({Kind::kFormRelease, 0});
  return --self->refs;
}

Object* Access(int id) {
  world.calls.push_back({Kind::kAccess, id});
  // Happens during the access, before the block compares the index, so a value cached earlier by
  // the procedure would be noticed.
  if (id == 5 && world.rewriteIndex) *world.index = world.indexAfterBlock3;
  // The returned reference is already counted for the caller, who has to release it.
  ++pictures[id].refs;
  return &pictures[id];
}
// An accessor receives the form and no id, so the id has to be built into a function of its own
// for each table slot.
#define FORMS_ACCESSOR(n)                  \
  Object* __stdcall Accessor##n(Object*) { \
    return Access(n);                      \
  }
FORMS_ACCESSOR(1)
FORMS_ACCESSOR(2)
FORMS_ACCESSOR(3)
FORMS_ACCESSOR(4)
FORMS_ACCESSOR(5)
FORMS_ACCESSOR(6)
FORMS_ACCESSOR(7)
FORMS_ACCESSOR(8)
FORMS_ACCESSOR(9)

std::int32_t __stdcall VisibleAssignment(Object* picture, std::int32_t value) {
  world.calls.push_back({Kind::kVisible, picture->id, value});
  FrameRecord* record = Head();
  // The registration record is sampled during the call, since it is gone once the procedure has
  // returned.
  world.flagsSeen.push_back(record->resultWord);
  world.heldSeen.push_back(record->reference == reinterpret_cast<Reference*>(picture));
  return picture->id == world.failingId ? kFailure : 0;
}

Reference* __stdcall RefStore(Reference** variable, Reference* reference) {
  // Takes over the reference without counting it again, as Access has already done so. A reference
  // still held is dropped first.
  if (auto* held = reinterpret_cast<Object*>(*variable)) ReleaseMember(held);
  *variable = reference;
  return reference;
}

void __stdcall RefRelease(Reference** variable) {
  auto* held = reinterpret_cast<Object*>(*variable);
  // Releasing an empty variable is logged with id 0, which matches no expected entry and so fails
  // the sequence.
  world.calls.push_back({Kind::kRelease, held ? held->id : 0});
  if (held) ReleaseMember(held);
  *variable = nullptr;
}

// Receives the stack as CallResultCheck found it: word 0 is the return address, then come the
// code, the object, the interface identifier and the member's offset. A wrong identifier or offset
// is logged as 0 in place of the code, so the comparison fails.
void __cdecl RecordCheck(const std::uint32_t* stack) {
  const auto* iid = reinterpret_cast<const std::uint8_t*>(stack[3]);
  // 33AD4F91-6699-11CF-B70C-00AA0060D393 in stored order.
  const std::uint8_t picture[16] = {0x91, 0x4F, 0xAD, 0x33, 0x99, 0x66, 0xCF, 0x11,
                                    0xB7, 0x0C, 0x00, 0xAA, 0x00, 0x60, 0xD3, 0x93};
  bool right = std::memcmp(iid, picture, 16) == 0 && stack[4] == FORMS_PICTURE_VISIBLE_ASSIGNMENT;
  world.calls.push_back({Kind::kCheck, reinterpret_cast<Object*>(stack[2])->id,
                         right ? static_cast<std::int32_t>(stack[1]) : 0});
}

int __cdecl ProcExceptionHandler(void*, void*, void*, void*) {
  // The value 1 tells Windows to continue the search, so a genuine fault goes on to the next
  // handler.
  return 1;
}
std::int32_t __stdcall EVENT_SINK_QueryInterface(void*, const void*, void**) {
  return kFailure;
}
std::uint32_t __stdcall EVENT_SINK_AddRef(void*) {
  return 1;
}
std::uint32_t __stdcall EVENT_SINK_Release(void*) {
  return 1;
}

// Imported by the program and never called.
#define FORMS_STAND_IN_UNUSED(name)           \
  __declspec(dllexport) void __cdecl name() { \
    std::abort();                             \
  }
FORMS_UNUSED_IMPORTS(FORMS_STAND_IN_UNUSED)
}

// A negative code does not come back: the body is left at its registration record, the
// clean-up block runs and returns into the exit sequence, which returns from the procedure.
asm(".globl _CallResultCheck@16\n"
    "_CallResultCheck@16:\n"
    "  movl 4(%esp), %eax\n"
    "  testl %eax, %eax\n"
    "  js 1f\n"
    "  ret $16\n"
    "1:\n"
    "  pushl %esp\n"
    "  call _RecordCheck\n"
    "  movl %fs:0, %eax\n"
    "  movl %eax, %esp\n"
    "  leal 20(%eax), %ebp\n"
    "  movl 8(%eax), %ecx\n"
    "  pushl 4(%ecx)\n"
    "  jmp *12(%ecx)\n");

// Accessor n stands in slot n + 2, behind the three base members. Picture id 3 is therefore
// reached through slot 5, at byte offset 20.
void* const kFormTable[] = {reinterpret_cast<void*>(QueryInterfaceMember),
                            reinterpret_cast<void*>(AddRefMember),
                            reinterpret_cast<void*>(ReleaseMember),
                            reinterpret_cast<void*>(Accessor1),
                            reinterpret_cast<void*>(Accessor2),
                            reinterpret_cast<void*>(Accessor3),
                            reinterpret_cast<void*>(Accessor4),
                            reinterpret_cast<void*>(Accessor5),
                            reinterpret_cast<void*>(Accessor6),
                            reinterpret_cast<void*>(Accessor7),
                            reinterpret_cast<void*>(Accessor8),
                            reinterpret_cast<void*>(Accessor9)};
// Just long enough to reach the Visible assignment. Slots that SetUp does not fill stay null, so a
// call to another member faults.
void* pictureTable[FORMS_PICTURE_VISIBLE_ASSIGNMENT / 4 + 1];

// Filled by StartRoutine before the tests run; it stays empty if the walk fails.
std::optional<forms::records::ProjectView> program;

using Entry = std::int32_t(__stdcall*)(void*, std::int16_t*);

class Option1Click : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program) << "the program's records could not be walked";
    world = World{};
    // The count of 1 is the test's own reference, so a balanced run ends at 1 for the form and at
    // 0 for the pictures.
    Form() = {kFormTable, 1, 0};
    pictureTable[FORMS_MEMBER_QUERY_INTERFACE / 4] = reinterpret_cast<void*>(QueryInterfaceMember);
    pictureTable[FORMS_MEMBER_ADD_REF / 4] = reinterpret_cast<void*>(AddRefMember);
    pictureTable[FORMS_MEMBER_RELEASE / 4] = reinterpret_cast<void*>(ReleaseMember);
    pictureTable[FORMS_PICTURE_VISIBLE_ASSIGNMENT / 4] = reinterpret_cast<void*>(VisibleAssignment);
    for (int id = 0; id < 10; ++id)
      pictures[id] = {pictureTable, 0, id};
  }

  // Raises Click as the runtime does: slot 0 of Option1's table with Option1's event sink.
  std::int32_t Click(std::int16_t& index) {
    const auto* option = program->objects.at(0).Control(1);
    world.index = &index;
    auto entry = reinterpret_cast<Entry>(option->handlerSlots.at(0));
    // Taken before the call, to check that the procedure unlinks its record on the normal and on
    // the failing path alike.
    FrameRecord* head = Head();
    // Passes the sink's address inside the instance; the event entry turns it back into the
    // instance with the low bit set.
    std::int32_t result = entry(instance + option->sinkPlace, &index);
    EXPECT_EQ(Head(), head) << "the registration is removed";
    return result;
  }
  std::int32_t Direct(std::int16_t& index) {
    world.index = &index;
    auto entry = reinterpret_cast<Entry>(program->objects.at(0).eventLinks.at(0));
    return entry(instance, &index);
  }

  // Blocks 1 to `last`, each on picture id n + 2; `index` chooses the one made visible.
  static std::vector<Call> Blocks(std::int16_t index, int last = 7, int failing = 0) {
    std::vector<Call> calls;
    for (int n = 1; n <= last; ++n) {
      calls.push_back({Kind::kAccess, n + 2});
      // A picture is shown with -1, the true value of Automation, and hidden with 0. For index 4
      // it is block 5, and thus picture id 7, that gets -1.
      calls.push_back({Kind::kVisible, n + 2, index == n - 1 ? -1 : 0});
      // The check comes between the failing assignment and the release, since clean-up still has
      // to drop the picture.
      if (n == failing) calls.push_back({Kind::kCheck, n + 2, kFailure});
      calls.push_back({Kind::kRelease, n + 2});
    }
    calls.push_back({Kind::kFormRelease, 0});
    return calls;
  }

  static void ExpectReferencesBalanced() {
    EXPECT_EQ(Form().refs, 1);
    for (int id = 1; id < 10; ++id)
      EXPECT_EQ(pictures[id].refs, 0) << "picture id " << id;
  }
};

TEST_F(Option1Click, EachIndexShowsItsPictureAndHidesTheOthersInOrder) {
  // The values 0 to 6 choose one of the seven blocks; -1, 7 and 0x7FFF match none, so all pictures
  // are hidden.
  for (std::int16_t k : {0, 1, 2, 3, 4, 5, 6, -1, 7, 0x7FFF}) {
    SCOPED_TRACE(k);
    world = World{};
    std::int16_t index = k;
    EXPECT_EQ(Click(index), 0);
    EXPECT_EQ(world.calls, Blocks(k));
    EXPECT_EQ(index, k) << "Index is never written";
    ExpectReferencesBalanced();
    // The event entry sets the flag, which the result word holds through the seven blocks.
    EXPECT_EQ(world.flagsSeen, std::vector<std::uint32_t>(7, 1));
    EXPECT_EQ(world.heldSeen, std::vector<bool>(7, true));
  }
}

TEST_F(Option1Click, DirectEntryRunsTheSameBlocksWithTheFlagClear) {
  std::int16_t index = 4;
  EXPECT_EQ(Direct(index), 0);
  EXPECT_EQ(world.calls, Blocks(4));
  EXPECT_EQ(world.flagsSeen, std::vector<std::uint32_t>(7, 0));
  ExpectReferencesBalanced();
}

TEST_F(Option1Click, IndexIsReadAfreshInEveryBlock) {
  std::int16_t index = 0;
  world.rewriteIndex = true;
  world.indexAfterBlock3 = 2;
  EXPECT_EQ(Click(index), 0);
  std::vector<Call> expected = Blocks(0);
  // A block makes three calls, so block 3 begins at entry 6 and its assignment is entry 7. Block 1
  // has already used the old 0, and blocks 4 to 7 compare the 2 with 3 to 6 and hide.
  expected[3 * 2 + 1].value = -1;  // block 3 reads the 2 written during its own access
  EXPECT_EQ(world.calls, expected);
}

// The error path finds ebp at 20 bytes above the registration record: the procedure reserves 8
// bytes, then pushes the descriptor, the handler and the previous record.
TEST_F(Option1Click, FailedAssignmentLeavesThroughCleanUpAndExitSequence) {
  for (int n = 1; n <= 7; ++n) {
    for (bool direct : {false, true}) {
      SCOPED_TRACE(testing::Message() << "block " << n << (direct ? ", direct entry" : ""));
      // The cases share one test, so the state is reset by hand before each of them.
      SetUp();
      world.failingId = n + 2;
      std::int16_t index = 3;
      std::int32_t result = direct ? Direct(index) : Click(index);
      EXPECT_EQ(result, direct ? 0 : 1) << "the result word still holds the flag";
      // The sequence stops after block n, which shows that later blocks do not run. For n = 4 the
      // failing assignment is the one that shows the picture.
      EXPECT_EQ(world.calls, Blocks(3, n, n));
      ExpectReferencesBalanced();
    }
  }
}

}  // namespace

extern "C" void __stdcall StartRoutine(const void* header) {
  // A null name gives the executable and not this DLL. The loader has already mapped its sections,
  // so the records can be walked in memory without reading the file.
  auto base = reinterpret_cast<const std::uint8_t*>(GetModuleHandleW(nullptr));
  auto dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  auto nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(base + dos->e_lfanew);
  forms::records::ImageView image(
      {base, nt->OptionalHeader.SizeOfImage},
      static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(base)));
  auto walked = forms::records::WalkProject(
      image, static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(header)));
  // If the walk fails, the reason is printed and the tests still run: SetUp then fails them, and
  // the process ends with a non-zero result.
  if (auto* view = std::get_if<forms::records::ProjectView>(&walked))
    program = *view;
  else
    std::printf("%s\n",
                forms::records::FormatError(std::get<forms::records::WalkError>(walked)).c_str());
  // A made-up argument list keeps the real command line away from googletest.
  int argc = 1;
  char name[] = "Option1_Click";
  char* argv[] = {name, nullptr};
  ::testing::InitGoogleTest(&argc, argv);
  int result = RUN_ALL_TESTS();
  // ExitProcess does not flush the C library's buffers on behalf of this code, so that is done
  // first. Returning instead is no option: what follows the call in the entry stub is data.
  std::fflush(stdout);
  ExitProcess(static_cast<UINT>(result));
}
