// The knob is wholly in its header: a drag handle whose dragged grob is its own.
#include "sliders/SliderButtonEventProcessor.h"
