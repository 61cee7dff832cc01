// Text editing against hand loops, the C++ standard library, the C library
// and a command-line peer: line-ending conversion of 64 MiB of mixed text
// against memchr-driven loops and the dos2unix program (file to file, both
// sides); replace-all in a 16 MiB handle against std::string find and replace;
// the wildcard matchers against fnmatch on inputs where the two agree.
#include <fcntl.h>
#include <fnmatch.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_ratios.hpp"
#include "bench/contenders.hpp"
#include "lib/strings/text_block_match.h"
#include "lib/text/line_endings.h"
#include "lib/text/text_replace.h"
#include "platform/memory/handles.h"

// environ is passed to posix_spawnp so the spawned program inherits this process's environment.
extern char **environ;

namespace {

using vigil::bench::Contenders;
constexpr const char *kOurs = Contenders::kOurs;

Contenders contenders;

constexpr std::size_t kMiB = 1 << 20;

// Prose-like lines of 20 to 100 bytes, ended by line feeds or pairs at random
// (no lone carriage return, so that every peer gives the same answer).
std::string MixedLines(std::mt19937 &rng, std::size_t size) {
  static const char *const kWords[] = {"the", "quick", "brown", "fox", "jumps", "over", "lazy", "dog", "and",
                                       "then", "some", "more", "words", "of", "text", "cat", "catalog", "line"};
  std::string text;
  text.reserve(size + 128);
  while (text.size() < size) {
    // Each line aims at 20 to 99 bytes but finishes its last word, so lines run a few bytes past
    // that.
    const std::size_t lineLength = 20 + rng() % 80;
    const std::size_t start = text.size();
    while (text.size() - start < lineLength) {
      text += kWords[rng() % std::size(kWords)];
      text += ' ';
    }
    // About half the lines end in a pair and half in a lone line feed.
    text += rng() % 2 ? "\r\n" : "\n";
  }
  text.resize(size);
  // The cut may split a pair and leave a lone carriage return at the very end; it becomes '.'.
  if (text.back() == '\r') text.back() = '.';
  return text;
}

// memchr-driven conversions, the loop a programmer would write by hand.
std::size_t HandToLF(const char *s, std::size_t n, char *d) {
  // Runs between carriage returns are copied whole; each carriage return becomes a line feed and a
  // following line feed is skipped, so "a\r\nb\rc" becomes "a\nb\nc".
  const char *p = s, *end = s + n;
  char *w = d;
  while (p < end) {
    const auto *cr = static_cast<const char *>(std::memchr(p, '\r', std::size_t(end - p)));
    const char *stop = cr ? cr : end;
    std::memcpy(w, p, std::size_t(stop - p));
    w += stop - p;
    if (!cr) break;
    *w++ = '\n';
    p = cr + 1;
    if (p < end && *p == '\n') ++p;
  }
  // The output is never longer than the input, so d needs n bytes.
  return std::size_t(w - d);
}

// Lone line feeds become pairs or carriage returns; pairs keep or lose their
// line feed. Both look for line feeds only.
template <bool kToPairs>
std::size_t HandFromLF(const char *s, std::size_t n, char *d) {
  const char *p = s, *end = s + n;
  char *w = d;
  while (p < end) {
    const auto *lf = static_cast<const char *>(std::memchr(p, '\n', std::size_t(end - p)));
    const char *stop = lf ? lf : end;
    std::memcpy(w, p, std::size_t(stop - p));
    w += stop - p;
    if (!lf) break;
    // The check looks in the source, and lf > s keeps it from reading before the start. A paired
    // line feed's carriage return was already copied by the memcpy.
    const bool paired = lf > s && lf[-1] == '\r';
    // To pairs, "a\nb\r\nc" becomes "a\r\nb\r\nc", up to twice the input. To carriage returns, the
    // same input becomes "a\rb\rc".
    if (kToPairs) {
      if (!paired) *w++ = '\r';
      *w++ = '\n';
    } else if (!paired) {
      *w++ = '\r';
    }
    p = lf + 1;
  }
  return std::size_t(w - d);
}

std::string ReadFile(const std::string &path) {
  std::string bytes;
  // A file that cannot be opened yields an empty string.
  if (FILE *f = std::fopen(path.c_str(), "rb")) {
    char block[1 << 16];
    std::size_t got;
    while ((got = std::fread(block, 1, sizeof block, f)) > 0) bytes.append(block, got);
    std::fclose(f);
  }
  return bytes;
}

void WriteFile(const std::string &path, const char *data, std::size_t size) {
  // A file that cannot be opened is silently not written.
  if (FILE *f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
}

// The arguments are taken by value so that data() gives the writable char pointers argv needs.
int RunProgram(std::vector<std::string> arguments) {
  std::vector<char *> argv;
  for (std::string &a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  // The result is -1 when the spawn fails or the child does not exit normally; otherwise it is the
  // child's exit status.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void AddLineEndingCases(const std::string &text, const std::string &folder) {
  static std::vector<char> out;
  // This one static buffer is shared by all the line-ending lambdas, sized for the worst growth of
  // twice the input.
  out.resize(text.size() * 2);
  const char *s = text.data();
  const auto n = UInt32(text.size());
  struct Target {
    SInt32 type;
    const char *name;
    std::size_t (*hand)(const char *, std::size_t, char *);
  } targets[] = {{kLineEndingLF, "to LF", HandToLF},
                 {kLineEndingCRLF, "to CRLF", HandFromLF<true>},
                 {kLineEndingCR, "to CR", HandFromLF<false>}};
  for (const Target &t : targets) {
    // Both sides must give the same bytes before their speed means anything.
    std::vector<char> ours(text.size() * 2), hand(text.size() * 2);
    UInt32 ourLength = 0;
    ChangeLineEndings(s, n, t.type, ours.data(), &ourLength);
    if (ourLength != t.hand(s, n, hand.data()) || std::memcmp(ours.data(), hand.data(), ourLength) != 0) {
      std::fprintf(stderr, "line endings %s: the hand loop disagrees\n", t.name);
      std::exit(1);
    }
    const std::string label = std::string("ChangeLineEndings 64 MiB mixed ") + t.name;
    // [=] copies the Target and the source pointer; out is static, so it is used directly, not
    // captured.
    contenders.Add(label, kOurs, [=] {
      UInt32 length = 0;
      ChangeLineEndings(s, n, t.type, out.data(), &length);
      benchmark::DoNotOptimize(length);
    });
    contenders.Add(label, "memchr hand loop", [=] { benchmark::DoNotOptimize(t.hand(s, n, out.data())); });
  }

  // File to file on both sides: read, convert, write.
  const std::string input = folder + "/mixed.txt", ours = folder + "/ours.txt", theirs = folder + "/theirs.txt";
  WriteFile(input, s, n);
  // Each run rereads the input file, converts it into out and writes ours.txt, so file I/O is
  // timed along with the conversion.
  const auto convertFile = [=] {
    const std::string bytes = ReadFile(input);
    UInt32 length = 0;
    ChangeLineEndings(bytes.data(), UInt32(bytes.size()), kLineEndingLF, out.data(), &length);
    WriteFile(ours, out.data(), length);
  };
  convertFile();
  // With -n, dos2unix writes the result to a new file and leaves the input unchanged, so every
  // timed run starts from the same input.
  if (RunProgram({"dos2unix", "-q", "-n", input, theirs}) != 0) {
    std::fprintf(stderr, "dos2unix is not installed (tools/install-deps); its case is left out\n");
    // Returning here drops only the file-to-file case; the in-memory cases above are already
    // added.
    return;
  }
  if (ReadFile(ours) != ReadFile(theirs)) {
    std::fprintf(stderr, "dos2unix gives other bytes\n");
    std::exit(1);
  }
  const std::string label = "64 MiB mixed file to LF, file to file";
  contenders.Add(label, kOurs, convertFile);
  // The peer's time includes spawning a process on each run.
  contenders.Add(label, "dos2unix", [=] { RunProgram({"dos2unix", "-q", "-n", input, theirs}); });
}

// The block is refilled before each replacement on both sides.
void AddReplaceCases(const std::string &text) {
  struct Case {
    const char *find, *replacement, *name;
  } cases[] = {{"the", "THE", "same length"}, {"cat", "tiger", "growing"}, {"quick", "q", "shrinking"}};
  // The static handle starts empty and is resized to the text by each refill.
  static Handle block = NewHandle(0);
  for (const Case &c : cases) {
    const std::string find = c.find, replacement = c.replacement;
    const std::string label = std::string("TextReplace all, 16 MiB, ") + c.name;
    // text refers to main's static string, so capturing it by reference stays valid while the
    // benchmarks run.
    const auto refill = [&text] {
      SetHandleSize(block, Size(text.size()));
      std::memcpy(*block, text.data(), text.size());
    };
    refill();
    TextReplace(block, find.data(), UInt32(find.size()), replacement.data(), UInt32(replacement.size()), 0, 1, 1);
    // Ours, run once untimed, gives the reference result the std::string loop must reproduce.
    const std::string ourResult(*block, std::size_t(GetHandleSize(block)));
    contenders.Add(label, kOurs, [=] {
      refill();
      benchmark::DoNotOptimize(
          TextReplace(block, find.data(), UInt32(find.size()), replacement.data(), UInt32(replacement.size()), 0, 1, 1));
    });
    // The loop a programmer writes: in place when the lengths agree, else
    // appending the pieces to a new string (replacing in place would move the
    // rest of the text at every occurrence).
    const auto theirs = [=, &text] {
      std::string s = text;
      if (find.size() == replacement.size()) {
        // The search resumes after the inserted text, so replaced text is never searched again.
        for (std::size_t at = s.find(find); at != std::string::npos; at = s.find(find, at + replacement.size())) {
          s.replace(at, find.size(), replacement);
        }
        return s;
      }
      std::string out;
      // The extra quarter of capacity leaves room for growth: "cat" to "tiger" adds 2 bytes for
      // each occurrence.
      out.reserve(s.size() + s.size() / 4);
      std::size_t from = 0;
      // from moves past each match, so matches never overlap, just as the in-place loop resumes
      // after each one.
      for (std::size_t at = s.find(find); at != std::string::npos; at = s.find(find, from)) {
        out.append(s, from, at - from);
        out += replacement;
        from = at + find.size();
      }
      out.append(s, from);
      return out;
    };
    if (theirs() != ourResult) {
      std::fprintf(stderr, "replace %s: std::string disagrees\n", c.name);
      std::exit(1);
    }
    contenders.Add(label, "std::string find/replace", [=] { benchmark::DoNotOptimize(theirs()); });
  }
}

void AddWildcardCases(std::mt19937 &rng, const std::string &text) {
  static std::vector<std::string> names;
  for (int i = 0; i < 1000; ++i) {
    names.push_back("IMG_" + std::to_string(rng() % 3000) + "_v" + std::to_string(rng() % 12) + ".jpeg");
  }
  static const char kRunPattern[] = "IMG_*_v1*.jpeg";
  int ours = 0, theirs = 0;
  for (const std::string &name : names) {
    // Ours is counted by adding its result, and fnmatch by testing for 0, which it returns on a
    // match.
    ours += CompareWildcardBlock(name.data(), UInt32(name.size()), kRunPattern, UInt32(std::strlen(kRunPattern)));
    theirs += fnmatch(kRunPattern, name.c_str(), 0) == 0;
  }
  if (ours != theirs) {
    std::fprintf(stderr, "CompareWildcardBlock and fnmatch disagree\n");
    std::exit(1);
  }
  contenders.Add("CompareWildcardBlock 1000 file names", kOurs, [] {
    int matches = 0;
    for (const std::string &name : names) {
      // sizeof minus one equals the strlen used above, computed at compile time.
      matches += CompareWildcardBlock(name.data(), UInt32(name.size()), kRunPattern, UInt32(sizeof kRunPattern - 1));
    }
    benchmark::DoNotOptimize(matches);
  });
  contenders.Add("CompareWildcardBlock 1000 file names", "fnmatch", [] {
    int matches = 0;
    for (const std::string &name : names) matches += fnmatch(kRunPattern, name.c_str(), 0) == 0;
    benchmark::DoNotOptimize(matches);
  });

  // A one-byte wildcard found only at the end of 1 MiB: '*' here is fnmatch's '?'.
  static std::string haystack;
  haystack = text.substr(0, kMiB);
  // Any NUL would end the string early for fnmatch, which reads up to the first one, so NULs are
  // turned into spaces.
  std::replace(haystack.begin(), haystack.end(), '\0', ' ');
  // The last 9 bytes, from offset 1048567, become the only "zebra1fox", since "zebra" is not among
  // the words.
  haystack.replace(haystack.size() - 9, 9, "zebra1fox");
  // fnmatch matches the whole string, so its pattern is wrapped in '*' to find the text anywhere.
  static const char kOnePattern[] = "zebra*fox", kFnmatchPattern[] = "*zebra?fox*";
  // Both must find the planted text, ours at offset size minus 9, before any timing is added.
  if (SearchWildcardText(haystack.data(), UInt32(haystack.size()), kOnePattern, 9, 0, 1) != haystack.size() - 9 ||
      fnmatch(kFnmatchPattern, haystack.c_str(), 0) != 0) {
    std::fprintf(stderr, "SearchWildcardText and fnmatch disagree\n");
    std::exit(1);
  }
  contenders.Add("SearchWildcardText 1 MiB, match at the end", kOurs, [] {
    benchmark::DoNotOptimize(SearchWildcardText(haystack.data(), UInt32(haystack.size()), kOnePattern, 9, 0, 1));
  });
  contenders.Add("SearchWildcardText 1 MiB, match at the end", "fnmatch",
                 [] { benchmark::DoNotOptimize(fnmatch(kFnmatchPattern, haystack.c_str(), 0)); });
}

}  // namespace

int main(int argc, char **argv) {
  std::mt19937 rng(2026);
  // These are static so that the pointers the lambdas keep outlive main's setup.
  static const std::string lines = MixedLines(rng, 64 * kMiB);
  static const std::string replaceText = lines.substr(0, 16 * kMiB);
  // mkdtemp replaces the XXXXXX in place, so folder then holds the name of the directory it made.
  char folder[] = "/tmp/vigil-text-editing-XXXXXX";
  if (mkdtemp(folder) == nullptr) return 1;
  AddLineEndingCases(lines, folder);
  AddReplaceCases(replaceText);
  // The wildcard names are drawn from the rng after the 64 MiB of lines.
  AddWildcardCases(rng, lines);
  const int result = vigil::bench::RunWithRatios(argc, argv, contenders);
  // The files are removed first because rmdir removes only an empty directory.
  for (const char *name : {"/mixed.txt", "/ours.txt", "/theirs.txt"}) std::remove((std::string(folder) + name).c_str());
  rmdir(folder);
  return result;
}
