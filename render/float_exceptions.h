#pragma once

namespace nuvek {

// Brackets calls into graphics code that may raise floating-point exceptions. Save pushes
// the current floating-point environment (of this thread) on a 16-deep stack and masks all
// exceptions; when the stack is full nothing is saved but the exceptions are still masked.
// Restore pops the last saved environment; on an empty stack it does nothing.
void SaveAndMaskFloatExceptions();
void RestoreFloatExceptions();

// Saves and masks for the lifetime of the object.
class TFloatExceptionMask {
 public:
  TFloatExceptionMask() { SaveAndMaskFloatExceptions(); }
  ~TFloatExceptionMask() { RestoreFloatExceptions(); }
  TFloatExceptionMask(const TFloatExceptionMask&) = delete;
  TFloatExceptionMask& operator=(const TFloatExceptionMask&) = delete;
};

}  // namespace nuvek
