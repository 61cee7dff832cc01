/* Whether an IPv4 address can be reached across the public Internet. */
#ifndef VIGIL_LIB_NET_IPV4_ROUTING_H
#define VIGIL_LIB_NET_IPV4_ROUTING_H

#include "platform/core/base_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* address holds the first number of the dotted form in its most significant
 * byte. 0 for the blocks that are not globally reachable: 0/8 (this network),
 * 10/8, 172.16/12 and 192.168/16 (private), 100.64/10 (shared carrier NAT),
 * 127/8 (loopback), 169.254/16 (link local), 192.0.0/24 (protocol
 * assignments, except the global 192.0.0.9 and 192.0.0.10), 192.0.2/24,
 * 198.51.100/24 and 203.0.113/24 (documentation), 198.18/15 (benchmarking),
 * 224/4 (multicast) and 240/4 (reserved, with the broadcast address); else 1. */
Boolean IsIPRoutable(UInt32 address);

#ifdef __cplusplus
}
#endif

#endif
