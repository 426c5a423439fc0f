/*
 * Numbers objects from 1 upward and clears their anchor on destruction, emptying their Refs.
 */
#include "engine/core/Object.h"

namespace engine {
namespace {
uint64_t nextInstanceId = 1;
}

Object::Object() : anchor_(std::make_shared<detail::Anchor>()), id_(nextInstanceId++) { anchor_->object = this; }

Object::~Object() { anchor_->object = nullptr; }

}  // namespace engine
