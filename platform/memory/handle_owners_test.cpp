#include "platform/memory/handles.h"

#include "platform/core/result_codes.h"
#include "platform/memory/memory_state.hpp"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using vigil::platform::memory::DisposeHandleOfOwner;
using vigil::platform::memory::DisposeOwnedHandle;
using vigil::platform::memory::HandleOwner;
using vigil::platform::memory::NewHandleHolding;
using vigil::platform::memory::PassHandle;

int gOwner;
int gOther;

bool Always(const void *) { return true; }
bool Never(const void *) { return false; }

// A handle's owner comes with the resource mark and goes with it, with the
// handle, or to whoever it is passed; only its owner may dispose of it.
TEST(HandleOwners, AnOwnerHoldsAHandleWhileItIsMarkedAsAResource) {
  const uint8_t bytes[] = {1, 2, 3};
  Handle h = NewHandleHolding(bytes, &gOwner);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(GetHandleSize(h), 3);
  EXPECT_EQ(HGetState(h) & kHandleStateResource, kHandleStateResource);
  EXPECT_EQ(HandleOwner(h), &gOwner);
  EXPECT_FALSE(DisposeOwnedHandle(h, &gOther));
  EXPECT_FALSE(PassHandle(h, &gOther, nullptr));
  EXPECT_EQ(DisposeHandleOfOwner(h, Never), &gOwner);
  EXPECT_EQ(GetHandleSize(h), 3);

  HLock(h);  // other state changes keep the owner
  EXPECT_EQ(HandleOwner(h), &gOwner);
  HSetState(h, kHandleStateLocked);  // the mark cleared: no owner any more
  EXPECT_EQ(HandleOwner(h), nullptr);
  HSetState(h, kHandleStateResource);
  EXPECT_EQ(HandleOwner(h), nullptr);

  EXPECT_TRUE(PassHandle(h, nullptr, &gOther));
  EXPECT_EQ(HandleOwner(h), &gOther);
  EXPECT_TRUE(PassHandle(h, &gOther, nullptr));
  EXPECT_EQ(HGetState(h) & kHandleStateResource, 0);
  EXPECT_TRUE(PassHandle(h, nullptr, &gOwner));
  EXPECT_TRUE(DisposeOwnedHandle(h, &gOwner));
  EXPECT_EQ(HandleOwner(h), nullptr);
  EXPECT_FALSE(DisposeOwnedHandle(h, &gOwner));

  // A record reused for an ordinary handle has no owner.
  Handle ordinary = NewHandle(1);
  EXPECT_EQ(HandleOwner(ordinary), nullptr);
  EXPECT_EQ(DisposeHandleOfOwner(ordinary, Always), nullptr);
  EXPECT_EQ(GetHandleSize(ordinary), 1);
  DisposeHandle(ordinary);

  Handle held = NewHandleHolding({}, &gOwner);
  EXPECT_EQ(GetHandleSize(held), 0);
  EXPECT_EQ(DisposeHandleOfOwner(held, Always), &gOwner);
  GetHandleSize(held);
  EXPECT_EQ(MemError(), memWZErr);
}

}  // namespace
