// Where the screen is shown: told to bring the display up to date with the
// model before the program blocks.
#pragma once

namespace console {

class ScreenSink {
  public:
    virtual void flush() = 0;

  protected:
    ~ScreenSink() = default;
};

}  // namespace console
