#pragma once
// The day's curve: an area of "hauteur" against "Heure" (the 96 quarter-hours
// of maree.db), hour marks every 2 hours from 0 to 24. Shown by the tide
// window and drawn to a picture by `alvoctl maree --image`.
#include <QImage>
#include <QString>
#include <QtCharts/QChart>

#include <array>

#include "marees/journee.hpp"

namespace corvel::alvo::tides::ui {

// The 96 quarter-hour heights of a day table.
std::array<double, 96> quarts_heure(const marees::JourMaree& j);

// A new chart holding the curve (owned by the caller or its view).
QChart* creer_courbe();
void remplir_courbe(QChart& chart, const QString& titre, const std::array<double, 96>& hauteurs);

// The curve drawn on a white picture of the given size.
QImage image_courbe(const QString& titre, const std::array<double, 96>& hauteurs, QSize taille);

}  // namespace corvel::alvo::tides::ui
