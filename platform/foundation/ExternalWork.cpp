// The scoped mark of outside work: one begin at construction, one end at end() or destruction.
#include "foundation/ExternalWork.h"

#include "foundation/RunLoop.h"

#include <utility>

ExternalWork::ExternalWork() {
    RunLoop::beginExternalWork();
}

ExternalWork::~ExternalWork() {
    end();
}

ExternalWork::ExternalWork(ExternalWork&& other) noexcept : active_(std::exchange(other.active_, false)) {}

ExternalWork& ExternalWork::operator=(ExternalWork&& other) noexcept {
    if (this != &other) {
        end();
        active_ = std::exchange(other.active_, false);
    }
    return *this;
}

void ExternalWork::end() {
    if (std::exchange(active_, false))
        RunLoop::endExternalWork();
}
