#pragma once
// Anything with an alpha that fade tweens can drive (images, texts, canvas
// groups, skeletons). Components implement it next to Component.

namespace fr {

class Fadeable {
public:
    virtual ~Fadeable() = default;
    virtual float alpha() const = 0;
    virtual void setAlpha(float a) = 0;
};

}  // namespace fr
