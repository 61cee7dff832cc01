// Feeds arbitrary bytes to the settings archive reader. Besides crashes, hangs and
// unbounded allocation, it checks that whatever the reader accepts, the writer
// writes in a form the reader gives back unchanged.
#include "platform/desktop/archive/typedstream_reader.hpp"
#include "platform/desktop/archive/typedstream_writer.hpp"

#include <cstdlib>

namespace archive = vigil::desktop::archive;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto dictionary = archive::Unarchive({data, size});
  if (!dictionary) return 0;
  const auto again = archive::Unarchive(archive::Archive(*dictionary));
  if (!again || !(*again == *dictionary)) std::abort();
  return 0;
}
