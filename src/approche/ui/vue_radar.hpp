#pragma once
// The radar-like view: black, red range rings, the axes through the boat,
// the waypoint and its line, the marks and targets of a scene.
#include <QWidget>

#include "approche/approche.hpp"

namespace corvel::approche::ui {

class VueRadar : public QWidget {
  Q_OBJECT

 public:
  explicit VueRadar(QWidget* parent = nullptr);
  void montrer(Scene scene);
  const Scene& scene() const { return scene_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  Scene scene_;
};

}  // namespace corvel::approche::ui
