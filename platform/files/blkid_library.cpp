// libblkid, opened only when a volume's label has to be read from its block
// device itself (no udev label link for it), rather than by every program.
#include "platform/core/lazy_library.hpp"

#include <blkid/blkid.h>

namespace {
constinit const vigil::core::LazyLibrary kBlkid("libblkid.so.1");
}  // namespace

VIGIL_LAZY_FUNCTION(kBlkid, blkid_new_probe, (void), ())
VIGIL_LAZY_FUNCTION(kBlkid, blkid_free_probe, (blkid_probe probe), (probe))
// These answer 0 for success: without the library they fail.
VIGIL_LAZY_FUNCTION_DEFINITION("hidden", kBlkid, blkid_probe_set_device,
                               (blkid_probe probe, int descriptor, blkid_loff_t offset,
                                blkid_loff_t size),
                               (probe, descriptor, offset, size), -1)
VIGIL_LAZY_FUNCTION(kBlkid, blkid_probe_enable_superblocks, (blkid_probe probe, int enable),
                    (probe, enable))
VIGIL_LAZY_FUNCTION(kBlkid, blkid_probe_set_superblocks_flags, (blkid_probe probe, int flags),
                    (probe, flags))
VIGIL_LAZY_FUNCTION_DEFINITION("hidden", kBlkid, blkid_do_safeprobe, (blkid_probe probe), (probe),
                               -1)
VIGIL_LAZY_FUNCTION_DEFINITION("hidden", kBlkid, blkid_probe_lookup_value,
                               (blkid_probe probe, const char *name, const char **data,
                                size_t *length),
                               (probe, name, data, length), -1)
