/*
 * Maps result codes to their names through a constant table of code-name pairs. A stringizing
 * macro builds the table, and each call searches it linearly. The table must stay in step with the
 * header's enums. The header test parses those definitions and requires each value to resolve to
 * its own name here.
 */
#include "platform/core/result_codes.h"

#include <algorithm>
#include <iterator>

namespace {

// A code paired with the spelling of its enumerator, which is the text messages show.
struct NamedCode {
  OSStatus code;
  const char *name;
};

// The # operator turns the enumerator into its own text, so VIGIL_RESULT_CODE(fnfErr) becomes
// {-43, "fnfErr"}. The name thus always matches the spelling in the header.
#define VIGIL_RESULT_CODE(name) NamedCode{name, #name}

// One line per code of result_codes.h; a code added there gets its line here.
constexpr NamedCode kNamedCodes[] = {
    VIGIL_RESULT_CODE(noErr),
    VIGIL_RESULT_CODE(dirFulErr),
    VIGIL_RESULT_CODE(dskFulErr),
    VIGIL_RESULT_CODE(nsvErr),
    VIGIL_RESULT_CODE(ioErr),
    VIGIL_RESULT_CODE(bdNamErr),
    VIGIL_RESULT_CODE(fnOpnErr),
    VIGIL_RESULT_CODE(eofErr),
    VIGIL_RESULT_CODE(posErr),
    VIGIL_RESULT_CODE(tmfoErr),
    VIGIL_RESULT_CODE(fnfErr),
    VIGIL_RESULT_CODE(wPrErr),
    VIGIL_RESULT_CODE(fLckdErr),
    VIGIL_RESULT_CODE(vLckdErr),
    VIGIL_RESULT_CODE(fBsyErr),
    VIGIL_RESULT_CODE(dupFNErr),
    VIGIL_RESULT_CODE(opWrErr),
    VIGIL_RESULT_CODE(paramErr),
    VIGIL_RESULT_CODE(rfNumErr),
    VIGIL_RESULT_CODE(gfpErr),
    VIGIL_RESULT_CODE(volOffLinErr),
    VIGIL_RESULT_CODE(permErr),
    VIGIL_RESULT_CODE(wrPermErr),
    VIGIL_RESULT_CODE(dirNFErr),
    VIGIL_RESULT_CODE(tmwdoErr),
    VIGIL_RESULT_CODE(badMovErr),
    VIGIL_RESULT_CODE(wrgVolTypErr),
    VIGIL_RESULT_CODE(fidNotFound),
    VIGIL_RESULT_CODE(notAFileErr),
    VIGIL_RESULT_CODE(errFSNotAFolder),
    VIGIL_RESULT_CODE(errFSNoMoreItems),
    VIGIL_RESULT_CODE(diffRefErr),
    VIGIL_RESULT_CODE(pathTooLongErr),
    VIGIL_RESULT_CODE(afpAccessDenied),
    VIGIL_RESULT_CODE(afpObjectTypeErr),
    VIGIL_RESULT_CODE(memFullErr),
    VIGIL_RESULT_CODE(nilHandleErr),
    VIGIL_RESULT_CODE(memWZErr),
    VIGIL_RESULT_CODE(memPurErr),
    VIGIL_RESULT_CODE(memLockedErr),
    VIGIL_RESULT_CODE(resNotFound),
    VIGIL_RESULT_CODE(resFNotFound),
    VIGIL_RESULT_CODE(addResFailed),
    VIGIL_RESULT_CODE(rmvResFailed),
    VIGIL_RESULT_CODE(resAttrErr),
    VIGIL_RESULT_CODE(mapReadErr),
    VIGIL_RESULT_CODE(procNotFound),
    VIGIL_RESULT_CODE(connectionInvalid),
    VIGIL_RESULT_CODE(noUserInteractionAllowed),
    VIGIL_RESULT_CODE(errAECoercionFail),
    VIGIL_RESULT_CODE(errAEDescNotFound),
    VIGIL_RESULT_CODE(errAENotAEDesc),
    VIGIL_RESULT_CODE(errAEWrongDataType),
    VIGIL_RESULT_CODE(errAEEventNotHandled),
    VIGIL_RESULT_CODE(errAETimeout),
    VIGIL_RESULT_CODE(errAENoSuchObject),
    VIGIL_RESULT_CODE(unresolvedAlias),
    VIGIL_RESULT_CODE(gestaltUndefSelectorErr),
    VIGIL_RESULT_CODE(kLibFormatErr),
    VIGIL_RESULT_CODE(kLibEmptyPathErr),
    VIGIL_RESULT_CODE(kLibMissingArgErr),
    VIGIL_RESULT_CODE(kLibRangeErr),
    VIGIL_RESULT_CODE(kLibNotFoundErr),
    VIGIL_RESULT_CODE(kLibNoMemoryErr),
    VIGIL_RESULT_CODE(kLibAlreadyPresentErr),
    VIGIL_RESULT_CODE(kLibTextConversionErr),
    VIGIL_RESULT_CODE(kLibUnsupportedLetterErr),
    VIGIL_RESULT_CODE(kLibUTF8ContinuationErr),
    VIGIL_RESULT_CODE(kLibBadValueErr),
    VIGIL_RESULT_CODE(kLibMalformedErr),
    VIGIL_RESULT_CODE(kLibSizeErr),
    VIGIL_RESULT_CODE(kLibUTF8StartErr),
    VIGIL_RESULT_CODE(kLibSkipItemErr),
    VIGIL_RESULT_CODE(queueFull),
    VIGIL_RESULT_CODE(unimpErr),
    VIGIL_RESULT_CODE(userCanceledErr),
    VIGIL_RESULT_CODE(errAEBadListItem),
    VIGIL_RESULT_CODE(errAEHandlerNotFound),
    VIGIL_RESULT_CODE(errAEParamMissed),
    VIGIL_RESULT_CODE(errAEIllegalIndex),
    VIGIL_RESULT_CODE(errAEUnknownAddressType),
    VIGIL_RESULT_CODE(kProcessWaitTimeoutErr),
    VIGIL_RESULT_CODE(memSCErr),
    VIGIL_RESULT_CODE(cfragNoSymbolErr),
    VIGIL_RESULT_CODE(cfragNoLibraryErr),
    VIGIL_RESULT_CODE(kLibAllocatorUnavailableErr),
    VIGIL_RESULT_CODE(kLibBlockSizeErr),
    VIGIL_RESULT_CODE(fsDataTooBigErr),
    VIGIL_RESULT_CODE(errFSBadForkName),
    VIGIL_RESULT_CODE(errFSForkNotFound),
    VIGIL_RESULT_CODE(errFSBadPosMode),
    VIGIL_RESULT_CODE(errFSBadAllocFlags),
    VIGIL_RESULT_CODE(kTextNoConversionPathErr),
    VIGIL_RESULT_CODE(kTextPartialCharErr),
    VIGIL_RESULT_CODE(kTextUnmappableErr),
    VIGIL_RESULT_CODE(kTextMalformedInputErr),
    VIGIL_RESULT_CODE(kTextMissingOutputErr),
    VIGIL_RESULT_CODE(kTextOutputFullStatus),
    VIGIL_RESULT_CODE(openErr),
    VIGIL_RESULT_CODE(inputOutOfBounds),
    VIGIL_RESULT_CODE(errFSNameTooLong),
    VIGIL_RESULT_CODE(kResourceExistsErr),
};

#undef VIGIL_RESULT_CODE

}  // namespace

// Walks the table from the start and returns the first entry whose code matches. If two
// enumerators shared a value, only the earlier line's name could come back; the header test
// rejects such pairs. An unknown code such as 12345 gets null rather than a placeholder, so
// callers must check before printing.
extern "C" const char *ResultCodeName(OSStatus code) {
  // A linear scan over about a hundred entries. The table is not ordered by value, so a binary
  // search would need it sorted first.
  const auto found = std::find_if(std::begin(kNamedCodes), std::end(kNamedCodes),
                                  [code](const NamedCode &named) { return named.code == code; });
  // The name is a string literal with static storage, valid for the whole run, so callers need
  // neither copy nor free it.
  return found != std::end(kNamedCodes) ? found->name : nullptr;
}
