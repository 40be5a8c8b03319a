#pragma once
// The tide window's curve: the day's heights as an area, hour marks every
// 2 hours, the now-marker and the safety level line. The plot spans x 8 to
// 301 (0.2035 px a minute) and y 6 to 148 for the safety bar's range.
#include <QWidget>
#include <optional>
#include <vector>

namespace corvel::alvo::vectorielle_fenetres::ui {

class CourbeMaree : public QWidget {
 public:
  explicit CourbeMaree(QWidget* parent = nullptr);
  void regler(const std::vector<double>& hauteurs, int maximum_dixiemes);
  void regler_marqueur(int x) { marqueur_ = x; update(); }
  void regler_niveau(std::optional<int> y) { niveau_ = y; update(); }
  int marqueur() const { return marqueur_; }
  std::optional<int> niveau() const { return niveau_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  std::vector<double> hauteurs_;
  int maximum_ = 0;
  int marqueur_ = 3;
  std::optional<int> niveau_;
};

}  // namespace corvel::alvo::vectorielle_fenetres::ui
