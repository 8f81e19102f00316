// Speaker: tones, silence and pauses. On Linux a tone rings the terminal bell
// and a pause is a real sleep with the screen flushed first.
#pragma once

namespace vorlix {

class Speaker {
 public:
  virtual ~Speaker() = default;
  virtual void Sound(unsigned hertz) = 0;
  virtual void NoSound() = 0;
  virtual void Delay(unsigned milliseconds) = 0;
};

}  // namespace vorlix
