#pragma once

#include <QImage>

// Every picture of the program, each drawn at the size at which it is stored.
namespace art {

// The saver's banner and Earth, on the black of its panel.
QImage drawBanner();
QImage drawEarth();

// Stills from the film.
QImage drawVillageAtDusk();
QImage drawCrowdBeforeScreen();
QImage drawDesertRoad();
QImage drawBoatOnLake();
QImage drawMarket();
QImage drawMountainSunrise();
QImage drawNightOverTents();
QImage drawBaobabEvening();
QImage drawOpenAirScreening();

// Pictures of the dialogs, on the dialog colour.
QImage drawWorldMap();
QImage drawRestoreDefaults();
QImage drawRestore();
QImage drawMagnifier();
QImage drawSaveDisk();
QImage drawUploadHand();
QImage drawAbort();

// The frames of the searching animation, shown one after another and then again from the first.
inline constexpr int SearchFrameCount = 8;
QImage drawSearchFrame(int frame);

// The program's icon, `side` pixels square, transparent around its rounded tile.
QImage drawIcon(int side);
inline constexpr int IconSides[] = {48, 128, 256};

} // namespace art
