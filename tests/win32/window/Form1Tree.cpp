#include "Form1Tree.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace forms::test {
namespace {

using namespace forms::stream;

struct OptionRow {
  std::int16_t index;
  const char* caption;  // Windows-1251
  Rect16 rect;
  std::int16_t tabIndex;
};

Record Option(const OptionRow& row) {
  return {0,
          "Option1",
          1,
          row.index,
          ClassCode::kOptionButton,
          {{0x01, Text{row.caption}},
           {0x02, Int16{row.index}},
           {0x03, Colour{0x00FFFFC0}},
           {0x05, row.rect},
           {0x12, Int16{row.tabIndex}}}};
}

Record Image(int number, std::size_t frame, const std::vector<std::uint8_t>& file, Rect16 rect,
             bool visible, bool stretch) {
  Record record{frame,
                "Image" + std::to_string(number),
                static_cast<std::uint8_t>(number + 2),
                std::nullopt,
                ClassCode::kPicture,
                {{0x02, Picture{0, file}}, {0x03, rect}}};
  if (!visible) record.properties.push_back({0x08, BoolByte{false}});
  if (stretch) record.properties.push_back({0x0A, BoolByte{true}});
  return record;
}

Form1 Build() {
  Form1 form;
  for (int n = 1; n <= 7; ++n)
    form.pictureFiles.push_back(
        ReadFile(std::string(FORMS_PICTURES_DIR) + "/Image" + std::to_string(n) + ".bmp"));
  auto& records = form.tree.records;
  records.push_back({std::nullopt,
                     "Form1",
                     0,
                     std::nullopt,
                     ClassCode::kForm,
                     {{0x01, Text{"\xC5. \xCD. \xC7\xE5\xF0\xE2\xE8\xED"}},
                      {0x03, Colour{0x00C0C000}},
                      {0x19, Value32{0x00420001}},
                      {0x23, Value32{0xFFFFFFFF}},
                      {0x24, Text{"Form1"}},
                      {0x35, ClientRect{48, 336, 7752, 4824}},
                      {0x46, Byte{3}}}});
  const OptionRow rows[] = {
      {6,
       "\xCC. \xD2\xEE\xEB\xFD\xED. \"\xCF\xEE\xF5\xE8\xF9\xE5\xED\xE8\xE5 "
       "\xC5\xE2\xF0\xEE\xEF\xFB\"",
       {0, 4080, 2412, 612},
       7},
      {5,
       "\xD0. \xC2\xE0\xED\xFD. \"\xC3\xE5\xF0\xEA\xF3\xEB\xE5\xF1 \xE8 \xCE\xEC\xF4\xE0\xEB\xE0\"",
       {0, 3360, 2412, 612},
       6},
      {4,
       "\xD1\xE8\xEA\xF1\xF2\xE0\xED\xF1\xEA\xE0\xFF \xCC\xE0\xE4\xEE\xED\xED\xE0",
       {0, 2760, 2412, 492},
       4},
      {3,
       "\xC7\xE4\xE0\xED\xE8\xE5 \xEC\xF3\xE7\xE5\xFF "
       "\xE8\xE7\xEE\xE1\xF0\xE0\xE7\xE8\xF2\xE5\xEB\xFC\xED\xFB\xF5 "
       "\xE8\xF1\xEA\xF3\xF1\xF1\xF2\xE2 \xE8\xEC. \xC5.\xCD. \xC7\xE5\xF0\xE2\xE8\xED\xE0",
       {0, 2040, 2412, 612},
       3},
      {2,
       "DUDA. \xCF\xE0\xF0\xE0\xE4\xED\xE0\xFF \xEB\xE5\xF1\xF2\xED\xE8\xF6\xE0",
       {0, 1440, 2412, 492},
       2},
      {1,
       "DUDA. \xC7\xE0\xEB \xE0\xED\xF2\xE8\xF7\xED\xEE\xE9 \xEA\xF3\xEB\xFC\xF2\xF3\xF0\xFB",
       {0, 840, 2412, 492},
       1},
      {0, "DUDA \xE8\xEC. \xC5.\xCD.\xC7\xE5\xF0\xE2\xE8\xED\xE0", {0, 120, 2412, 612}, 0},
  };
  records.push_back(Option(rows[0]));
  records.push_back(Option(rows[1]));
  records.push_back({0,
                     "Frame1",
                     2,
                     std::nullopt,
                     ClassCode::kFrame,
                     {{0x01, Text{"\xCA\xE0\xF0\xF2\xE8\xED\xFB"}},
                      {0x03, Colour{0x00E0E0E0}},
                      {0x05, Rect16{2520, 120, 5172, 4692}},
                      {0x12, Int16{5}}}});
  const std::size_t frame = 3;
  const auto& files = form.pictureFiles;
  for (int n = 7; n >= 4; --n)
    records.push_back(Image(n, frame, files[n - 1], {0, 240, 5172, 4452}, false, true));
  records.push_back(Image(3, frame, files[2], {120, 240, 4932, 4332}, false, true));
  records.push_back(Image(2, frame, files[1], {-120, 240, 6600, 4860}, false, false));
  records.push_back(Image(1, frame, files[0], {0, 240, 4932, 4332}, true, true));
  for (int i = 2; i < 7; ++i)
    records.push_back(Option(rows[i]));
  return form;
}

}  // namespace

std::vector<std::uint8_t> ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + path);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

const Form1& LoadForm1() {
  static const Form1 form = Build();
  return form;
}

}  // namespace forms::test
