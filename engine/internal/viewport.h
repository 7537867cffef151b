// Engine internals: the game does not include this header.
// Where the stage stands in a window or on a screen: kept in its 3:2 shape,
// as large as fits and centred, with dark bars on the two free sides; or,
// stretched, filling the whole output in both directions.
#pragma once

namespace engine {

struct Viewport {
  double x = 0, y = 0;  // the stage's top-left corner in output pixels
  double scaleX = 1, scaleY = 1;

  // An output pixel (window coordinates) as a stage point; points on the
  // bars lie outside the stage.
  void toStage(double wx, double wy, double& sx, double& sy) const;
};

Viewport fitStage(double outputWidth, double outputHeight, bool stretch);

}  // namespace engine
