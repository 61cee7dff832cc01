// Forks this resource manager writes are read by an independent reader of the
// format (resource_fork_tool.py, written from the format notes alone), and forks
// that reader lays out by hand are read by this resource manager.
#include "platform/resources/resources.h"

#include "platform/core/four_char_code.h"
#include "platform/memory/handles.h"
#include "tests/support/file_contents.hpp"
#include "tests/support/file_references.hpp"
#include "tests/support/temp_folder.hpp"

#include <cstdio>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using vigil::testing::FileContents;
using vigil::testing::FileSpecOf;
using vigil::testing::TempFolder;

// Two lowercase digits per byte, high nibble first; "A\n" gives "410a".
std::string Hex(const std::string &bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (const unsigned char byte : bytes) {
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 15];
  }
  return hex;
}

// One resource as the reader lists it.
std::string Line(ResType type, ResID id, int attributes, const std::string &name,
                 const std::string &data) {
  // Eight hex digits and the terminating null.
  char typeText[9];
  std::snprintf(typeText, sizeof typeText, "%08x", type);
  // Fields are separated by single spaces, and an empty name or empty data prints as "-". The
  // tests therefore compare this manager's view and the reader's output as plain strings.
  return std::string(typeText) + " " + std::to_string(id) + " " + std::to_string(attributes) +
         " " + (name.empty() ? "-" : Hex(name)) + " " + (data.empty() ? "-" : Hex(data));
}

std::string Tool(const std::string &arguments) {
  // -B keeps Python from writing bytecode files next to the reader script.
  const std::string command = "/usr/bin/python3 -B " VIGIL_SOURCE_DIR
                              "/platform/resources/resource_fork_tool.py " + arguments;
  FILE *pipe = popen(command.c_str(), "r");
  // A failure returns a marker string instead of aborting, so the comparison that follows fails
  // and shows what came back.
  if (pipe == nullptr) return "<no tool>";
  std::string output;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  // A nonzero status from pclose means the reader failed or could not run; its output is kept
  // after the marker for the failure message.
  if (pclose(pipe) != 0) return "<tool failed>\n" + output;
  return output;
}

std::vector<std::string> Lines(const std::string &text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    // Empty lines are dropped, so a trailing newline adds no entry.
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

// Every resource of the current file, walked through the resource manager.
std::vector<std::string> WalkCurrentFile() {
  std::vector<std::string> lines;
  // The resource manager's indexes start at 1, and both counts are asked again on each pass.
  for (SInt16 t = 1; t <= Count1Types(); ++t) {
    ResType type = 0;
    Get1IndType(&type, t);
    for (SInt16 r = 1; r <= Count1Resources(type); ++r) {
      Handle h = Get1IndResource(type, r);
      ResID id = 0;
      Str255 name;
      // The type is already known, so only the id and name are asked for.
      GetResInfo(h, &id, nullptr, name);
      // The name is a Pascal string: byte 0 holds the length and the characters follow it.
      lines.push_back(Line(type, id, GetResAttrs(h), std::string(name + 1, name + 1 + name[0]),
                           std::string(*h, static_cast<size_t>(GetHandleSize(h)))));
      // Each handle is released as soon as its line is built, so the walk holds at most one at a
      // time.
      ReleaseResource(h);
    }
  }
  return lines;
}

struct Added {
  ResType type;
  ResID id;
  int attributes;
  std::string name;
  std::string data;
};

TEST(ForkInterop, TheIndependentReaderReadsEveryForkThisManagerWrites) {
  // A fixed seed makes the random data the same on every run.
  std::mt19937 random(19);
  const auto bytes = [&](size_t size) {
    std::string data(size, '\0');
    for (char &byte : data) byte = static_cast<char>(random());
    return data;
  };
  // The cases cover: both ends of the id range, an empty name with empty data, a 255-byte name
  // (the longest a length byte allows), data longer than 65535 bytes, a type made of non-letter
  // bytes or spaces, and one name shared by two types.
  const std::vector<Added> added = {
      {VIGIL_FOUR_CHAR_CODE('T', 'E', 'X', 'T'), 128, 0, "Read Me", "Hello"},
      {VIGIL_FOUR_CHAR_CODE('T', 'E', 'X', 'T'), -32768, resProtected, "", ""},
      {VIGIL_FOUR_CHAR_CODE('T', 'E', 'X', 'T'), 32767, resPurgeable | resLocked,
       std::string(255, '\xA5'), bytes(70000)},
      {VIGIL_FOUR_CHAR_CODE('S', 'T', 'R', '#'), 0, resPreload, "Read Me", bytes(3)},
      {VIGIL_FOUR_CHAR_CODE(0, 0, 0, 1), -1, resSysHeap, "caf\x8e", bytes(1)},
      {VIGIL_FOUR_CHAR_CODE('a', ' ', 'b', ' '), 7, 0, "", bytes(255)},
  };
  TempFolder folder;
  const FSSpec file = FileSpecOf(folder.File("file"));
  // The file has no resource fork yet; opening it read-write lets AddResource create one.
  const SInt16 refNum = FSpOpenResFile(&file, fsRdWrPerm);
  ASSERT_GT(refNum, 0);
  std::vector<std::string> expected;
  for (const Added &resource : added) {
    Handle h = NewHandle(static_cast<Size>(resource.data.size()));
    // Zero-sized handles are left uncopied.
    if (!resource.data.empty()) std::memcpy(*h, resource.data.data(), resource.data.size());
    // The length byte goes first; 255 still fits in it.
    const std::string pascal = static_cast<char>(resource.name.size()) + resource.name;
    AddResource(h, resource.type, resource.id, reinterpret_cast<const UInt8 *>(pascal.data()));
    ASSERT_EQ(ResError(), noErr);
    // Attributes are set after AddResource, which adds the resource with none.
    SetResAttrs(h, static_cast<ResAttributes>(resource.attributes));
  }
  // The map lists types in order of first appearance, each type's resources in
  // the order they were added.
  for (const ResType type : {added[0].type, added[3].type, added[4].type, added[5].type}) {
    for (const Added &resource : added) {
      if (resource.type == type) {
        expected.push_back(Line(type, resource.id, resource.attributes, resource.name,
                                resource.data));
      }
    }
  }
  // Closing writes the fork out, so the reader sees the companion file only after this.
  CloseResFile(refNum);
  // The reader is pointed at the companion "._file", where the resource fork is stored.
  EXPECT_EQ(Lines(Tool("read " + folder / "._file")), expected);
}

// The parameter names a layout that the reader's make command builds.
class HandMadeForks : public ::testing::TestWithParam<const char *> {};

TEST_P(HandMadeForks, ReadThroughTheManagerAsTheReaderListsThemAndAreNeverRewritten) {
  TempFolder folder;
  const std::string item = folder.File("item", "data fork");
  const std::string companion = folder / "._item";
  // The reader writes the fork and prints its own listing of it, which becomes the expectation.
  const std::vector<std::string> expected =
      Lines(Tool(std::string("make ") + GetParam() + " " + companion));
  const std::string before = FileContents(companion);
  ASSERT_GT(before.size(), 0u);
  if (std::string(GetParam()) == "empty-fork") {
    EXPECT_EQ(before.size(), 4096u);  // the platform's companion with the 286-byte fork
  }
  const FSSpec file = FileSpecOf(item);
  // Opened with write permission on purpose: the file must still come back byte for byte
  // unchanged.
  const SInt16 refNum = FSpOpenResFile(&file, fsRdWrPerm);
  ASSERT_GT(refNum, 0) << ResError();
  EXPECT_EQ(WalkCurrentFile(), expected);
  CloseResFile(refNum);
  // Nothing was changed, so closing must not rewrite the companion file.
  EXPECT_EQ(FileContents(companion), before);
}

INSTANTIATE_TEST_SUITE_P(Kinds, HandMadeForks,
                         ::testing::Values("names", "several-types", "empty-map", "empty-fork"));

TEST(ForkInterop, AHandMadeForkChangedByTheManagerStillReadsInTheIndependentReader) {
  TempFolder folder;
  const std::string item = folder.File("item");
  std::vector<std::string> expected = Lines(Tool("make names " + folder / "._item"));
  const FSSpec file = FileSpecOf(item);
  const SInt16 refNum = FSpOpenResFile(&file, fsRdWrPerm);
  Handle added = NewHandle(2);
  std::memcpy(*added, "hi", 2);
  // A null name adds the resource without a name, so its line shows "-".
  AddResource(added, VIGIL_FOUR_CHAR_CODE('T', 'E', 'X', 'T'), 5, nullptr);
  CloseResFile(refNum);
  // The expected line goes at index 3, after the first three lines of the "names" listing. This
  // relies on those three resources coming before the new TEXT resource in map order.
  expected.insert(expected.begin() + 3, Line(VIGIL_FOUR_CHAR_CODE('T', 'E', 'X', 'T'), 5, 0, "", "hi"));
  EXPECT_EQ(Lines(Tool("read " + folder / "._item")), expected);
}

}  // namespace
