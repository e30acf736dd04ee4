#pragma once

#include "PelmWindows/CPwCommand.h"

// Binds a member function of T to an event. A virtual member dispatches on
// the target's dynamic type, so a derived window's override takes effect.
template <class T>
class TPwCommand : public CPwCommand {
 public:
  using Member = int32_t (T::*)(CPwWidget *sender);

  // owner: the object that built the command and deletes it (borrowed);
  // target: the object the member is called on (borrowed).
  TPwCommand(T *owner, Member member, T *target) : owner(owner), member(member), target(target) {}

  int32_t Invoke(CPwWidget *const sender) override { return (target->*member)(sender); }

  T *GetOwner() const { return owner; }

 private:
  T *owner;
  Member member;
  T *target;
};
