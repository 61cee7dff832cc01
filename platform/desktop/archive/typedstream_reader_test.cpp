/*
 * Tests Unarchive by building archives byte by byte with Stream and comparing the decoded
 * dictionary with one built by Set. RootDictionary writes the shared prefix up to the first entry,
 * and the tests then index the shared-string and object tables by hand from that prefix. Both
 * tables grow in the order items first appear. The tests cover either byte order, references into
 * both tables, unknown subclasses, number encodings converted to 32-bit integers, duplicate keys,
 * malformed and truncated input, deep nesting and the copy budget.
 */
#include "platform/desktop/archive/typedstream_reader.hpp"

#include <bit>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace vigil::desktop::archive {
namespace {

// Builds archives byte by byte, so that each test spells out what the platform's
// archiver would have written: tags, integers in either byte order, and table
// indexes counted by hand.
class Stream {
 public:
  // The byte order picks the signature written by Header and the order of the bytes that Fixed
  // writes.
  explicit Stream(bool big_endian = false) : big_endian_(big_endian) {}

  // The default version matches kStreamerVersion. The 11 is the length of either signature, and
  // 1000 is the system version. Passing another version builds the rejection case.
  Stream& Header(std::uint8_t version = 4) {
    bytes_.push_back(version);
    bytes_.push_back(11);
    return Text(big_endian_ ? "typedstream" : "streamtyped").Int(1000);
  }
  Stream& Byte(std::uint8_t byte) {
    bytes_.push_back(byte);
    return *this;
  }
  // Read as signed bytes, 0x84, 0x85 and 0x86 are -124, -123 and -122, the reader's new, nil and
  // end-of-object tags.
  Stream& New() { return Byte(0x84); }
  Stream& Nil() { return Byte(0x85); }
  Stream& End() { return Byte(0x86); }
  Stream& Text(std::string_view text) {
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    return *this;
  }
  // Writes the low width bytes of value, most significant first when big-endian. For example,
  // Fixed(0x012C, 2) in little-endian order gives 2C 01.
  Stream& Fixed(std::uint64_t value, int width) {
    for (int i = 0; i < width; ++i) {
      const int shift = 8 * (big_endian_ ? width - 1 - i : i);
      bytes_.push_back(static_cast<std::uint8_t>(value >> shift));
    }
    return *this;
  }
  // Values from -110 to 127 fit in one head byte because -128 to -111 are tags. Larger values take
  // the 16-bit tag 0x81 or the 32-bit tag 0x82: 300 gives 81 plus two bytes, and -70000 gives 82
  // plus four bytes.
  Stream& Int(std::int64_t value) {
    if (value >= -110 && value <= 127) return Byte(static_cast<std::uint8_t>(value));
    if (value >= -32768 && value <= 32767) return Byte(0x81).Fixed(static_cast<std::uint64_t>(value), 2);
    return Byte(0x82).Fixed(static_cast<std::uint64_t>(value), 4);
  }
  // Index i is written as i + kFirstReference, so Ref(0) is the integer -110, the single byte
  // 0x92.
  Stream& Ref(std::int64_t index) { return Int(index - 110); }
  // The length comes first as an integer, then the raw bytes with no terminator.
  Stream& Unshared(std::string_view text) { return Int(static_cast<std::int64_t>(text.size())).Text(text); }
  Stream& NewShared(std::string_view text) { return New().Unshared(text); }
  // A new class takes the next object number, and its name takes the next shared-string number
  // unless it is referenced instead.
  Stream& NewClass(std::string_view name, int version) { return New().NewShared(name).Int(version); }

  // The vector converts to the span that Unarchive takes.
  std::optional<ArchivedDictionary> Decode() const { return Unarchive(bytes_); }
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

 private:
  bool big_endian_;
  std::vector<std::uint8_t> bytes_;
};

// Shared strings and objects of the prefix written by RootDictionary.
constexpr int kObjectEncoding = 0, kIntEncoding = 4;
// NSObject's object number. Ending a new class chain with a reference to it stands in for
// repeating the root class.
constexpr int kObjectClass = 3;

// Header, the root group and a mutable dictionary of count entries, up to its
// first entry. Shared strings: 0 "@", 1..3 the class names, 4 "i". Objects: 0 the
// dictionary, 1 NSMutableDictionary, 2 NSDictionary, 3 NSObject.
Stream RootDictionary(std::int64_t count, bool big_endian = false) {
  Stream stream(big_endian);
  stream.Header().NewShared("@").New();
  // The chain is written subclass first and ends with nil after the root class, as ReadClass
  // expects.
  stream.NewClass("NSMutableDictionary", 0).NewClass("NSDictionary", 0).NewClass("NSObject", 0).Nil();
  // ReadDictionaryContents requires the group "i" before the count.
  stream.NewShared("i").Int(count);
  return stream;
}

TEST(TypedstreamReader, ReadsBigEndianArchiveWithReferences) {
  Stream stream = RootDictionary(4, /*big_endian=*/true);
  // Shared strings from 5: "NSString", "+", "NSNumber", "NSValue", "*".
  // Objects from 4: key, NSString, number, NSNumber, NSValue, C string "i".
  stream.Ref(kObjectEncoding).New().NewClass("NSString", 1).Ref(kObjectClass)
      .NewShared("+").Unshared("kCheckTimeIntervalUnitsPopupKey").End();
  // The C string "i" is new, so it takes object 9, but its text is a reference to shared string 4.
  // The group that must match it is shared string 4 again. The value 300 needs the 16-bit form.
  stream.Ref(kObjectEncoding).New().NewClass("NSNumber", 0).NewClass("NSValue", 0).Ref(kObjectClass)
      .NewShared("*").New().Ref(kIntEncoding).Ref(kIntEncoding).Int(300).End();
  // A second key reuses the class NSString (object 5) and "+" (shared string 6);
  // its value is the number object 6 again.
  stream.Ref(kObjectEncoding).New().Ref(5).Ref(6).Unshared("kBeepCheckBoxKey").End();
  // A reference to number object 6 gives its value again with no new bytes.
  stream.Ref(kObjectEncoding).Ref(6);
  // A third key with a new number that reuses NSNumber (7) and the C string (9).
  stream.Ref(kObjectEncoding).New().Ref(5).Ref(6).Unshared("kOpenFilesCheckBoxKey").End();
  // The same number 9 names two things here. The first Ref(9) is shared string 9, the group "*".
  // The second is object 9, the C string "i". Then -70000 follows in the 32-bit form.
  stream.Ref(kObjectEncoding).New().Ref(7).Ref(9).Ref(9).Ref(kIntEncoding).Int(-70000).End();
  // The fourth key's value is the first key's string object (4).
  stream.Ref(kObjectEncoding).New().Ref(5).Ref(6).Unshared("kTextFieldFilePathKey").End();
  // The value is string object 4, so its text is copied a second time and counted against the copy
  // budget.
  stream.Ref(kObjectEncoding).Ref(4);
  stream.End();

  const auto dictionary = stream.Decode();
  ASSERT_TRUE(dictionary.has_value());
  ArchivedDictionary expected;
  expected.Set("kCheckTimeIntervalUnitsPopupKey", 300);
  expected.Set("kBeepCheckBoxKey", 300);
  expected.Set("kOpenFilesCheckBoxKey", -70000);
  expected.Set("kTextFieldFilePathKey", std::string("kCheckTimeIntervalUnitsPopupKey"));
  EXPECT_EQ(*dictionary, expected);
}

TEST(TypedstreamReader, ReadsUnknownSubclassesOfKnownClasses) {
  Stream stream(false);
  // Root: a subclass of NSMutableDictionary it does not know.
  stream.Header().NewShared("@").New();
  // Version 7 of the unknown class is read and ignored. The class takes its kind from
  // NSMutableDictionary further down the chain. NSObject becomes object 4 here, which is why later
  // chains end with Ref(4).
  stream.NewClass("MyDictionary", 7).NewClass("NSMutableDictionary", 0).NewClass("NSDictionary", 0)
      .NewClass("NSObject", 0).Nil();  // objects 1..4, shared strings 1..4
  stream.NewShared("i").Int(2);        // shared string 5
  // Key: NSMutableString (object 6) under NSString (7); its value an unknown
  // string class (9) whose chain ends at the NSMutableString read before.
  stream.Ref(0).New().NewClass("NSMutableString", 1).NewClass("NSString", 1).Ref(4)
      .NewShared("+").Unshared("kEMailAddressTextFieldKey").End();  // "+" is shared string 8
  // The chain of the unknown class, object 9, ends at the NSMutableString class (object 6), so it
  // inherits the string kind. Ref(8) reuses "+".
  stream.Ref(0).New().NewClass("NSCFString", 0).Ref(6).Ref(8).Unshared("me@example.org").End();
  // Second entry: key of the unknown string class (9), an unknown number subclass.
  stream.Ref(0).New().Ref(9).Ref(8).Unshared("kBeepCheckBoxKey").End();
  // The number chain again starts with an unknown class, MyNumber. The C string text and its group
  // are both shared string 5, "i".
  stream.Ref(0).New().NewClass("MyNumber", 2).NewClass("NSNumber", 0).NewClass("NSValue", 0).Ref(4)
      .NewShared("*").New().Ref(5).Ref(5).Int(1).End();
  stream.End();

  const auto dictionary = stream.Decode();
  ASSERT_TRUE(dictionary.has_value());
  ArchivedDictionary expected;
  expected.Set("kEMailAddressTextFieldKey", std::string("me@example.org"));
  expected.Set("kBeepCheckBoxKey", 1);
  EXPECT_EQ(*dictionary, expected);
}

// One entry "n" whose value is a number of the given encoding and value bytes.
Stream NumberArchive(std::string_view encoding, const std::vector<std::uint8_t>& value,
                     bool big_endian = false) {
  // After this prefix, shared strings 5 to 9 are "NSString", "+", "NSNumber", "NSValue" and "*",
  // so the encoding becomes shared string 10.
  Stream stream = RootDictionary(1, big_endian);
  stream.Ref(kObjectEncoding).New().NewClass("NSString", 1).Ref(kObjectClass).NewShared("+").Unshared("n").End();
  stream.Ref(kObjectEncoding).New().NewClass("NSNumber", 0).NewClass("NSValue", 0).Ref(kObjectClass)
      .NewShared("*").New().NewShared(encoding).Ref(10);  // the encoding is shared string 10
  for (std::uint8_t byte : value) stream.Byte(byte);
  // The first End closes the number object and the second closes the root dictionary.
  stream.End().End();
  return stream;
}

TEST(TypedstreamReader, ConvertsOtherNumberEncodingsAsIntValueDoes) {
  // The 0x83 head is the float tag, followed by the four bits in little-endian order to match the
  // default stream.
  const auto float_bytes = [](float value) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    return std::vector<std::uint8_t>{0x83, std::uint8_t(bits), std::uint8_t(bits >> 8),
                                     std::uint8_t(bits >> 16), std::uint8_t(bits >> 24)};
  };
  // The 0x83 head is followed by the eight bits of the double, least significant byte first.
  const auto double_bytes = [](double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    std::vector<std::uint8_t> bytes{0x83};
    for (int i = 0; i < 8; ++i) bytes.push_back(std::uint8_t(bits >> (8 * i)));
    return bytes;
  };
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  // The expected values show the conversion rules. Integers keep their low bits: "S" reading
  // 0x0001FFFF gives 65535, and "I" reading 0xFFFFFFFF gives -1. Reals truncate toward zero and
  // saturate at the 32-bit limits, and NaN gives 0.
  const struct {
    std::string_view encoding;
    std::vector<std::uint8_t> value;
    std::int32_t expected;
  } cases[] = {
      {"c", {0xFF}, -1},  // a raw byte, no head
      {"C", {0xFF}, 255},
      {"s", {0x81, 0xFF, 0xFF}, -1},
      {"S", {0x81, 0xFF, 0xFF}, 65535},
      {"S", {0x82, 0xFF, 0xFF, 0x01, 0x00}, 65535},  // wider than the type: its low bits
      {"i", {0x82, 0x00, 0x00, 0x00, 0x80}, kMin},
      {"l", {0x9C}, -100},
      {"I", {0x82, 0xFF, 0xFF, 0xFF, 0xFF}, -1},
      {"L", {0x81, 0x00, 0x01}, 256},
      {"q", {0x05}, 5},
      {"Q", {0x82, 0x00, 0x00, 0x01, 0x00}, 65536},
      {"f", float_bytes(2.9f), 2},
      {"f", float_bytes(-2.9f), -2},
      {"d", double_bytes(59.99), 59},
      {"d", double_bytes(1e20), kMax},
      {"d", double_bytes(-1e20), kMin},
      {"d", double_bytes(std::numeric_limits<double>::quiet_NaN()), 0},
      {"d", {0x07}, 7},  // a plain integer where a real is expected
      {"f", {0x81, 0x2C, 0x01}, 300},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.encoding << " case expecting " << c.expected);
    // Each case builds a fresh little-endian archive, so its table indexes match the prefix
    // exactly.
    const auto dictionary = NumberArchive(c.encoding, c.value).Decode();
    ASSERT_TRUE(dictionary.has_value());
    ASSERT_EQ(dictionary->size(), 1u);
    const auto* value = dictionary->Find("n");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(std::get<std::int32_t>(*value), c.expected);
  }
}

TEST(TypedstreamReader, ReadsRealsInBigEndianOrder) {
  const auto bits = std::bit_cast<std::uint64_t>(-12.75);
  std::vector<std::uint8_t> value{0x83};
  for (int i = 7; i >= 0; --i) value.push_back(std::uint8_t(bits >> (8 * i)));
  const auto dictionary = NumberArchive("d", value, /*big_endian=*/true).Decode();
  ASSERT_TRUE(dictionary.has_value());
  EXPECT_EQ(std::get<std::int32_t>(*dictionary->Find("n")), -12);
}

// Set keeps the key's first place, so the dictionary stays at one entry holding the later value.
TEST(TypedstreamReader, LaterEntryForTheSameKeyReplacesTheValue) {
  Stream stream = RootDictionary(2);
  stream.Ref(kObjectEncoding).New().NewClass("NSString", 1).Ref(kObjectClass).NewShared("+").Unshared("k").End();
  stream.Ref(kObjectEncoding).New().Ref(5).Ref(6).Unshared("first").End();
  stream.Ref(kObjectEncoding).Ref(4);  // the same key object
  stream.Ref(kObjectEncoding).New().Ref(5).Ref(6).Unshared("second").End();
  stream.End();
  const auto dictionary = stream.Decode();
  ASSERT_TRUE(dictionary.has_value());
  ASSERT_EQ(dictionary->size(), 1u);
  EXPECT_EQ(std::get<std::string>(*dictionary->Find("k")), "second");
}

TEST(TypedstreamReader, AnswersNothingForMalformedArchives) {
  // Each case is a valid prefix up to the first entry, then one fault.
  const auto with_key = [](std::int64_t count = 1) {
    Stream stream = RootDictionary(count);
    stream.Ref(kObjectEncoding).New().NewClass("NSString", 1).Ref(kObjectClass).NewShared("+").Unshared("k").End();
    return stream.Ref(kObjectEncoding);  // objects 4 key, 5 NSString; shared 5, 6
  };
  const auto string_root = [] {
    // A well-formed archive whose root object is a string is rejected only because the root must
    // be a dictionary.
    Stream stream;
    stream.Header().NewShared("@").New().NewClass("NSString", 1).NewClass("NSObject", 0).Nil();
    return stream.NewShared("+").Unshared("text").End();
  };
  // Each case is a complete Stream, and it is decoded on its own.
  const struct {
    const char* name;
    Stream stream;
  } cases[] = {
      {"empty", Stream()},
      {"streamer version 3", Stream().Header(3)},
      {"unknown signature", Stream().Byte(4).Byte(11).Text("streamtypes").Int(1000)},
      {"signature of another length", Stream().Byte(4).Byte(10).Text("streamtype").Int(1000)},
      {"root group not an object", Stream().Header().NewShared("i").Int(1)},
      {"nil root", Stream().Header().NewShared("@").Nil()},
      {"root a reference", Stream().Header().NewShared("@").Ref(0)},
      {"root a string", string_root()},
      {"object without class", Stream().Header().NewShared("@").New().Nil()},
      {"root class unknown", Stream().Header().NewShared("@").New().NewClass("NSArray", 0).Nil()},
      {"root class NSValue only", Stream().Header().NewShared("@").New().NewClass("NSValue", 0).Nil()},
      {"class chain referencing itself", Stream().Header().NewShared("@").New().NewClass("MyDictionary", 0).Ref(1)},
      {"negative count", RootDictionary(-1).End()},
      {"count beyond the entries", RootDictionary(0x7FFFFFFF).End()},
      {"missing end of dictionary", RootDictionary(0)},
      {"bad tag for end", RootDictionary(0).Byte(0x87)},
      {"nil key", RootDictionary(1).Ref(kObjectEncoding).Nil()},
      {"number key", RootDictionary(1).Ref(kObjectEncoding).New().NewClass("NSNumber", 0)
                         .NewClass("NSValue", 0).Ref(kObjectClass).NewShared("*").New().Ref(kIntEncoding)
                         .Ref(kIntEncoding).Int(1).End()},
      {"nil value", with_key().Nil()},
      {"value a reference to the dictionary itself", with_key().Ref(0)},
      {"value a reference to a class", with_key().Ref(5)},
      {"value a forward reference", with_key().Ref(6)},
      {"value a reference far beyond", with_key().Int(0x7FFFFFFF)},
      {"nested dictionary value", with_key().New().Ref(1).Ref(kIntEncoding).Int(0).End()},
      {"string with a huge length", with_key().New().Ref(5).Ref(6).Byte(0x82).Fixed(0x7FFFFFFF, 4)},
      {"string with a negative length", with_key().New().Ref(5).Ref(6).Int(-5).Text("abcde")},
      {"string with a real length", with_key().New().Ref(5).Ref(6).Byte(0x83).Text("abcd")},
      {"string contents of the wrong type", with_key().New().Ref(5).Ref(kIntEncoding).Int(1).End()},
      {"string missing its end", with_key().New().Ref(5).Ref(6).Unshared("v").Byte(0x85)},
      {"shared string reference forward", with_key().New().Ref(5).Ref(7).Unshared("v").End()},
      {"unused tag as a head", with_key().Byte(0x80)},
      {"number without type", with_key().New().NewClass("NSNumber", 0).NewClass("NSValue", 0).Ref(kObjectClass)
                                  .NewShared("*").Nil()},
      {"number of another group type", with_key().New().NewClass("NSNumber", 0).NewClass("NSValue", 0)
                                           .Ref(kObjectClass).NewShared("*").New().Ref(kIntEncoding).NewShared("s").Int(1).End()},
      {"number of a struct encoding", NumberArchive("{ii}", {0x01, 0x02})},
      {"number of a pointer encoding", NumberArchive("^i", {0x01})},
      {"number of an unknown scalar", NumberArchive("B", {0x01})},
      {"integer number with a real tag", NumberArchive("i", {0x83, 0, 0, 0, 0})},
      {"C string referring to a string object", with_key().New().NewClass("NSNumber", 0).NewClass("NSValue", 0)
                                                    .Ref(kObjectClass).NewShared("*").Ref(4)},
  };
  // The case name is printed on failure, so one accepted archive points to its case.
  for (const auto& c : cases) {
    EXPECT_FALSE(c.stream.Decode().has_value()) << c.name;
  }
}

TEST(TypedstreamReader, AnswersNothingForEveryTruncation) {
  // This archive mixes a long string, references and a big-endian double, so that a cut can fall
  // inside each kind of item.
  Stream stream = RootDictionary(2, /*big_endian=*/true);
  stream.Ref(kObjectEncoding).New().NewClass("NSString", 1).Ref(kObjectClass).NewShared("+").Unshared("path").End();
  stream.Ref(kObjectEncoding).New().Ref(5).Ref(6).Unshared(std::string(200, 'x')).End();
  stream.Ref(kObjectEncoding).New().Ref(5).Ref(6).Unshared("unit").End();
  stream.Ref(kObjectEncoding).New().NewClass("NSNumber", 0).NewClass("NSValue", 0).Ref(kObjectClass)
      .NewShared("*").New().NewShared("d").Ref(10).Byte(0x83).Fixed(std::bit_cast<std::uint64_t>(2.0), 8).End();
  stream.End();
  const auto& whole = stream.bytes();
  ASSERT_TRUE(Unarchive(whole).has_value());
  // Every proper prefix, including the empty one, must be rejected because some read runs past the
  // end.
  for (std::size_t length = 0; length < whole.size(); ++length) {
    EXPECT_FALSE(Unarchive(std::span(whole).first(length)).has_value()) << length;
  }
}

// Each level opens a new object whose class is a reference to NSMutableDictionary with a count of
// 1. ReadLeafObject rejects a dictionary value at the first level, so the 100000 levels are never
// read as nesting.
TEST(TypedstreamReader, AnswersNothingForDeepNesting) {
  Stream stream;
  stream.Header().NewShared("@").New().NewClass("NSMutableDictionary", 0).NewClass("NSDictionary", 0)
      .NewClass("NSObject", 0).Nil().NewShared("i").Int(1);
  for (int depth = 0; depth < 100000; ++depth) {
    stream.Ref(kObjectEncoding).New().Ref(1).Ref(kIntEncoding).Int(1);
  }
  EXPECT_FALSE(stream.Decode().has_value());
}

// The archive is a few hundred kilobytes, so the copy budget is a few megabytes. Each reference to
// the 64 KiB value copies it again, and the budget runs out within about a hundred keys instead of
// allocating over a gigabyte.
TEST(TypedstreamReader, BoundsTheTextCopiedThroughReferences) {
  // One long string referenced as the value of many keys would take gigabytes.
  constexpr int kKeys = 20000;
  Stream stream = RootDictionary(kKeys);
  stream.Ref(kObjectEncoding).New().NewClass("NSString", 1).Ref(kObjectClass).NewShared("+")
      .Unshared(std::string(65536, 'x')).End();  // object 4, class 5, "+" shared 6
  stream.Ref(kObjectEncoding).Ref(4);
  // Keys start at 1 because key 0 was written above along with the long string.
  for (int key = 1; key < kKeys; ++key) {
    stream.Ref(kObjectEncoding).New().Ref(5).Ref(6).Unshared(std::to_string(key)).End();
    stream.Ref(kObjectEncoding).Ref(4);
  }
  stream.End();
  EXPECT_FALSE(stream.Decode().has_value());
}

}  // namespace
}  // namespace vigil::desktop::archive
