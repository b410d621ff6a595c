#pragma once
// The waiting room's pump-nozzle picture, drawn in the colour of each status.
#include "fuel/BotoesBicos.h"

#include <QtGui/QIcon>

QIcon GlifoBico(BotoesBicos::Glifo glifo);
