// The description jig counting the redraws the host asks for.
#pragma once

#include "YlShBarDescriptionJig.h"

struct CountingJig : YlShBarDescriptionJig {
  using YlShBarDescriptionJig::YlShBarDescriptionJig;
  bool update() override {
    ++updates;
    return YlShBarDescriptionJig::update();
  }
  int updates = 0;
};
