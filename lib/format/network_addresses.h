/* Six-byte hardware (IEEE 802, MAC) addresses and IPv4 addresses, with an
 * optional port and network prefix, read from and written as text. An IPv4
 * address is a 32-bit value whose most significant byte is the first number
 * of the dotted form. */
#ifndef VIGIL_LIB_FORMAT_NETWORK_ADDRESSES_H
#define VIGIL_LIB_FORMAT_NETWORK_ADDRESSES_H

#include "platform/core/base_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Twelve hexadecimal digits after white space, with ':', '-' and spaces
 * anywhere between them; another byte ends the scan (and is consumed). Returns
 * 1 and fills outAddress when twelve digits were read, else 0 (outAddress
 * untouched). */
SInt32 ParseIEEE802Address(const char *text, UInt32 length, UInt8 *outAddress, const char **outNext,
                           UInt32 *outRemaining);

/* Six groups of one or more hexadecimal digits separated by exactly one ' ',
 * '-' or ':' (length -1: zero-terminated); what follows the sixth is ignored.
 * Returns 0, -6710 for a group above 255, -6742 for a missing group or
 * separator. outAddress (optional: null only validates) is written on success. */
OSStatus TextToMACAddress(const char *text, UInt32 length, UInt8 *outAddress);

/* '00:1A:2B:3C:4D:5E', 17 characters without terminator into outText
 * (optional); *outLength gets 17. The two names are the same operation. */
void IEEE802AddressToText(const UInt8 *address, char *outText, UInt32 *outLength);
void MACAddressToText(const UInt8 *address, char *outText, UInt32 *outLength);
/* The same with a terminator (18 bytes). Returns the buffer. */
char *MACAddressToString(const UInt8 *address, char *buffer);

/* 'a.b.c.d[:port][/prefix]' after white space (length -1: zero-terminated),
 * or one number: '0x' hexadecimal, '0b' binary, else decimal. The port is
 * the number after the first ':' (defaultPort without one); a prefix of 0 to
 * 32 bits gives the subnet mask and the first host address, (address AND
 * mask) OR 1, both 0 without one. Every out-parameter is optional and written
 * only on success. Returns 0, -6710 for a group above 255, -6742 for a group
 * without digits or a missing '.'. */
OSStatus TextToIPv4Address(const char *text, UInt32 length, UInt16 defaultPort, UInt32 *outAddress,
                           UInt16 *outPort, UInt32 *outSubnetMask, UInt32 *outFirstHost);
/* As TextToIPv4Address, but the port follows the last ':' (0 without one), the
 * prefix the last '/', '$' also selects hexadecimal and '#' decimal, and the
 * result is 1 on success and 0 for a malformed dotted address. */
SInt32 TextToIPv4Info(const char *text, UInt32 length, UInt32 *outAddress, UInt16 *outPort, UInt32 *outSubnetMask,
                      UInt32 *outFirstHost);
SInt32 TextToIPAddress(const char *text, UInt32 length, UInt32 *outAddress, UInt16 *outPort);

/* '192.168.1.10' with a terminator (16 bytes at most). Returns the buffer. */
char *IPv4AddressToString(UInt32 address, char *buffer);

#ifdef __cplusplus
}
#endif

#endif
