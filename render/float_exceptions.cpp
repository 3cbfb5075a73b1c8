#include "render/float_exceptions.h"

#include <cfenv>

namespace nuvek {

namespace {

constexpr int MaskStackSize = 16;

struct TMaskStack {
  std::fenv_t Entries[MaskStackSize];
  int Count = 0;
};

thread_local TMaskStack MaskStack;

}  // namespace

void SaveAndMaskFloatExceptions() {
  std::fenv_t Scratch;
  // feholdexcept stores the environment, clears the flags and switches to non-stop mode,
  // i.e. every exception masked.
  if (MaskStack.Count < MaskStackSize) {
    if (std::feholdexcept(&MaskStack.Entries[MaskStack.Count]) == 0) ++MaskStack.Count;
  } else {
    std::feholdexcept(&Scratch);
  }
}

void RestoreFloatExceptions() {
  if (MaskStack.Count == 0) return;
  --MaskStack.Count;
  std::fesetenv(&MaskStack.Entries[MaskStack.Count]);
}

}  // namespace nuvek
