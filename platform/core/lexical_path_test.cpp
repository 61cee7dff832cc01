/*
 * Checks the path helpers against tables of inputs. This includes splitting a path into folder and
 * name and joining them back, and the tidying and refusals of AbsoluteLexicalPath.
 */
#include "platform/core/lexical_path.hpp"

#include <string>

#include <gtest/gtest.h>

namespace {

using vigil::FolderOfPath;
using vigil::JoinPath;
using vigil::LastPathComponent;

TEST(LexicalPath, SplitsPathsIntoFolderAndLastComponent) {
  struct Case {
    const char *path;
    const char *folder;
    const char *last;
  };
  // Each case gives both expected parts: "/a//" shows that every trailing slash is dropped before
  // the split, and "" yields two empty parts.
  const Case cases[] = {
      {"/", "/", "/"},
      {"/a", "/", "a"},
      {"/a/b", "/a", "b"},
      {"/a/b/", "/a", "b"},
      {"/a//", "/", "a"},
      {"name", "", "name"},
      {"folder/name", "folder", "name"},
      {"", "", ""},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(FolderOfPath(c.path), c.folder) << c.path;
    EXPECT_EQ(LastPathComponent(c.path), c.last) << c.path;
  }
}

TEST(LexicalPath, JoinsWithOneSlash) {
  EXPECT_EQ(JoinPath("/", "a"), "/a");
  EXPECT_EQ(JoinPath("/a", "b"), "/a/b");
  EXPECT_EQ(JoinPath("/a/", "b"), "/a/b");
  EXPECT_EQ(JoinPath("", "b"), "b");
  // Splitting and joining give the path back.
  for (const std::string path : {"/a", "/a/b/c"}) {
    EXPECT_EQ(JoinPath(FolderOfPath(path), LastPathComponent(path)), path);
  }
}

TEST(LexicalPath, MakesPathsAbsoluteAndTidy) {
  EXPECT_EQ(vigil::AbsoluteLexicalPath("/a//./b/"), "/a/b");
  EXPECT_EQ(vigil::AbsoluteLexicalPath("/a/../b"), "/a/../b");
  EXPECT_EQ(vigil::AbsoluteLexicalPath("/"), "/");
  EXPECT_EQ(vigil::AbsoluteLexicalPath(""), std::nullopt);
  // The explicit length keeps the embedded NUL, where a plain C string would end.
  EXPECT_EQ(vigil::AbsoluteLexicalPath(std::string_view("/a\0b", 4)), std::nullopt);
  // A relative result depends on the working folder, so only its shape is checked.
  const auto relative = vigil::AbsoluteLexicalPath("x");
  ASSERT_TRUE(relative);
  EXPECT_EQ(LastPathComponent(*relative), "x");
  EXPECT_EQ(relative->front(), '/');
}

}  // namespace
