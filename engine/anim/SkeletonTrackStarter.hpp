#pragma once
// Starts an animation on a further track of the skeleton on the same object
// (the skeleton's own startAnimation plays on track 0): a waving arm over an
// idle body, set from a data file.
#include <string>

#include "engine/core/Component.hpp"

namespace fr {

class SkeletonTrackStarter : public Component {
public:
    int track = 1;
    std::string animation;
    bool loop = true;
    void Start() override;
};

}  // namespace fr
