#pragma once
// The text-key packets the interface framework takes, and the label that shows them.

#include "ui/LocalizationPacket.h"
#include "ui/UILocalizationPacket.h"
