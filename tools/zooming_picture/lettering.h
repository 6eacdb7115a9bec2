// Text set with FreeType into a coverage mask that shaders sample at any position,
// scale and rotation.
#pragma once

#include <string>
#include <vector>

class TextMask {
  public:
    // `font_file` at a cap height of `cap_height` display units.
    TextMask(const std::string& font_file, const std::string& text, double cap_height);

    // Coverage 0..1 at (x, y) display units from the centre of the text's ink, x along
    // the baseline, y downwards.
    double coverage(double x, double y) const;
    double half_width() const { return half_width_; }
    double half_height() const { return half_height_; }

  private:
    int width_ = 0;
    int height_ = 0;
    double pixels_per_unit_ = 1;
    double centre_x_ = 0, centre_y_ = 0;  // in mask pixels
    double half_width_ = 0, half_height_ = 0;
    std::vector<unsigned char> mask_;
};
