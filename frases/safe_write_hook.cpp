/*
 * Holds one process-wide hook, which setWriteStepHookForTesting replaces and atWriteStep calls.
 */
#include "safe_write_hook.h"

namespace frases {
namespace {

std::function<void(WriteStep)>& hook() {
  static std::function<void(WriteStep)> h;
  return h;
}

}  // namespace

void setWriteStepHookForTesting(std::function<void(WriteStep)> h) { hook() = std::move(h); }

void atWriteStep(WriteStep step) {
  // Calling an empty std::function would throw.
  if (hook()) hook()(step);
}

}  // namespace frases
