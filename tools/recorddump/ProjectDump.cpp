/*
 * Prints an already walked project to a stream as text. DumpProject fixes the order: header,
 * registration, project info, objects, then classes and type library. Each helper reads its part
 * of the view and appends to the stream, so the order of the calls is the order of the output.
 * Addresses and flag words are mostly shown through Hex, counts and versions in decimal, and texts
 * are quoted after conversion to printable form.
 */
#include "ProjectDump.h"

#include <cstdio>
#include <string>

#include "bytes/Hex.h"

namespace forms::records {
namespace {

// Windows-1251 to UTF-8 for the Cyrillic letters the texts hold; other bytes above 0x7F as \xNN.
std::string Readable(const std::string& bytes) {
  std::string text;
  // The unsigned type matters: where plain char is signed, bytes above 0x7F would be negative and
  // pass the test for ASCII.
  for (unsigned char c : bytes) {
    // The range from 0xC0 to 0xFF maps in order to U+0410 to U+044F; 0xA8 and 0xB8 lie outside
    // that run and need their own cases. 0 marks a byte to escape, so a zero byte in the text also
    // comes out as \x00.
    char32_t letter = c < 0x80    ? c
                      : c >= 0xC0 ? 0x410 + (c - 0xC0)
                      : c == 0xA8 ? 0x401
                      : c == 0xB8 ? 0x451
                                  : 0;
    if (letter == 0) {
      // An escape takes four characters and the terminating zero, so it fits.
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02X", c);
      text += escape;
    } else if (letter < 0x80) {
      text += static_cast<char>(letter);
    } else {
      // Two UTF-8 bytes are enough, as the highest letter here is U+0451. For byte 0xCF the letter
      // is U+041F, written as 0xD0 0x9F.
      text += static_cast<char>(0xC0 | (letter >> 6));
      text += static_cast<char>(0x80 | (letter & 0x3F));
    }
  }
  return '"' + text + '"';
}

// Works on single UTF-16 units, so a character outside ASCII becomes one question mark, or two if
// it is a surrogate pair.
std::string Ascii(const std::u16string& units) {
  std::string text;
  for (char16_t u : units)
    text += u < 0x80 ? static_cast<char>(u) : '?';
  return '"' + text + '"';
}

void DumpHeader(const ProjectView& view, std::ostream& out) {
  const ProjectHeaderView& h = view.header;
  out << "project header " << Hex(h.address, 8) << ": signature \""
      << std::string(h.signature.begin(), h.signature.end()) << "\", runtime build "
      << h.runtimeBuild << " revision " << h.runtimeRevision << ", locales " << Hex(h.localeId, 8)
      << " " << Hex(h.secondLocaleId, 8) << ", start-up procedure " << Hex(h.startupProcedure, 8)
      << ", class flags " << Hex(h.controlClassFlags, 8) << ", threads flags " << h.threadFlags
      << " count " << h.threadCount << ", external components " << h.externalComponentCount
      << "\n  description " << Readable(h.description) << ", executable "
      << Readable(h.executableName) << ", help file " << Readable(h.helpFile) << ", project "
      << Readable(h.projectName) << "\n";
  // Each form adds a line of its own; of its stream only the address and the size are shown, not
  // the bytes.
  for (const FormView& form : view.forms)
    out << "form descriptor " << Hex(form.descriptorAddress, 8) << ": form id "
        << form.formId.ToString() << ", stream " << Hex(form.stream.address, 8) << " ("
        << form.stream.bytes.size() << " bytes)\n";
}

// Covers two records, the project info and the object table. The work space is summed up by its
// address and size, and the project path goes through Ascii because it is held in UTF-16 units,
// unlike the byte texts.
void DumpInfo(const ProjectView& view, std::ostream& out) {
  const ProjectInfoView& i = view.info;
  out << "project info " << Hex(i.address, 8) << ": version " << i.version << ", code range "
      << Hex(i.codeStart, 8) << " to " << Hex(i.codeEnd, 8) << ", procedure code "
      << Hex(i.procedureCode, 8) << ", exception handler stub " << Hex(i.procExceptionHandler, 8)
      << "\n  work space " << Hex(i.workSpace.address, 8) << " (" << i.workSpace.bytes.size()
      << " bytes), thread space " << Hex(i.threadSpace, 8) << " (" << i.threadSpaceSize
      << " bytes), project path " << Ascii(i.projectPath) << "\n";
  const ObjectTableView& t = view.objectTable;
  out << "object table " << Hex(t.address, 8) << ": project id " << t.projectId.ToString()
      << ", compile state " << t.compileState << ", objects " << t.objectCount << "/"
      << t.compiledObjectCount << "/" << t.objectsInUse << ", locales " << Hex(t.localeId, 8) << " "
      << Hex(t.secondLocaleId, 8) << ", project " << Readable(t.projectName) << ", runtime words "
      << Hex(t.runtimeWord, 8) << " " << Hex(t.secondRuntimeWord, 8) << "\n";
}

// The values behind a plus sign are written straight to the stream, not through Hex as the
// addresses are, so the two kinds can be told apart.
void DumpRegistration(const ProjectView& view, std::ostream& out) {
  const ComRegistrationView& c = view.comRegistration;
  out << "COM registration " << Hex(c.address, 8) << ": registration info +" << c.registrationInfo
      << ", description +" << c.descriptionOffset << ", type library " << c.typeLibraryId.ToString()
      << " locale " << Hex(c.typeLibraryLocale, 8) << " version " << c.majorVersion << "."
      << c.minorVersion << ", project " << Readable(c.projectName) << ", help directory "
      << Readable(c.helpDirectory) << "\n";
}

void DumpClasses(const ProjectView& view, std::ostream& out) {
  const SecondaryInfoView& s = view.secondaryInfo;
  out << "secondary project info " << Hex(s.address, 8) << ": object list " << Hex(s.objectList, 8)
      << ", description " << Readable(s.description) << ", help file " << Readable(s.helpFile)
      << ", help context " << s.helpContext << "\n";
  // The index is the position in the list, counted from 0; an empty list prints no class lines.
  for (std::size_t k = 0; k < s.classes.size(); ++k) {
    const ClassView& c = s.classes[k];
    out << "  class " << k << " " << Hex(c.address, 8) << ": " << c.classId.ToString()
        << ", type library " << Hex(c.typeLibrary, 8) << ", class word " << Hex(c.classWord, 8)
        << "\n";
  }
  const TypeLibraryView& t = view.typeLibrary;
  // Address 0 means that there is no type-library reference, so the whole line is left out. This
  // return must stay after the classes, which are printed in either case.
  if (t.address == 0) return;
  out << "type-library reference " << Hex(t.address, 8) << ": library " << t.libraryId.ToString()
      << ", path " << Readable(t.path) << ", name " << Readable(t.shortName) << ", word "
      << Hex(t.libraryWord, 8) << ", values " << t.openValues[0] << " " << t.openValues[1] << " "
      << Hex(t.openValues[2], 8) << "\n";
}

// The caller passes the position in the control table as `i`, which is printed beside the
// control's own id.
void DumpControl(std::size_t i, const ControlView& c, std::ostream& out) {
  out << "  control " << i << " " << Readable(c.name) << ": id "
      << (c.IsForm() ? std::string("none") : std::to_string(c.controlId)) << ", class "
      << c.classId.ToString() << ", " << c.eventCount << " events, sink +" << c.sinkPlace
      << ", event table " << Hex(c.eventTableAddress, 8) << "\n";
  // Empty slots are skipped but still counted, so the printed numbers are true slot positions:
  // with only the second slot filled, the one line reads slot 1.
  for (std::size_t e = 0; e < c.handlerSlots.size(); ++e)
    if (c.handlerSlots[e] != 0)
      out << "    slot " << e << ": " << Hex(c.handlerSlots[e], 8) << "\n";
}

// Writes the object's own line first, then its form ids, its controls and its event links,
// indented to show that they belong to it. Empty lists add no lines, except that the control table
// is named even with 0 entries.
void DumpObject(const ObjectView& o, std::ostream& out) {
  out << "object " << Readable(o.name) << " " << Hex(o.publicDescriptorAddress, 8)
      << ": object info " << Hex(o.objectInfoAddress, 8) << ", optional info "
      << Hex(o.optionalInfoAddress, 8) << ", private descriptor "
      << Hex(o.privateDescriptorAddress, 8) << " (object list " << Hex(o.objectListAddress, 8)
      << ", values " << o.privateValues[0] << " " << o.privateValues[1] << "), procedures "
      << o.procedureCount << ", type " << Hex(o.objectType, 8) << ", class-object word "
      << Hex(o.classObjectWord, 8) << "\n";
  for (const Guid& id : o.formIds)
    out << "  form id " << id.ToString() << "\n";
  out << "  control table " << Hex(o.controlTableAddress, 8) << ", " << o.controls.size()
      << " entries\n";
  for (std::size_t i = 0; i < o.controls.size(); ++i)
    DumpControl(i, o.controls[i], out);
  for (std::uint32_t link : o.eventLinks)
    out << "  event link " << Hex(link, 8) << "\n";
}

}  // namespace

void DumpProject(const ProjectView& view, std::ostream& out) {
  DumpHeader(view, out);
  DumpRegistration(view, out);
  DumpInfo(view, out);
  for (const ObjectView& object : view.objects)
    DumpObject(object, out);
  DumpClasses(view, out);
}

}  // namespace forms::records
