#pragma once

#include "NumberText.h"
#include "platform/system/SystemInfo.h"

#include <QString>

#include <stdexcept>

namespace stats {

class SettingsStore;

struct CounterModel {
    double TimeZoneOffset = 0; // days
    double WorldRate = 0;      // percent per year
    double WorldPeople = 0;
    DayNumber WorldDate = 0;
    double FilmPerDay = 0;
    double FilmBase = 0; // the film counter extrapolated back to day 0
};

// A setting that does not convert, or a counter that cannot be computed.
class CounterError : public std::runtime_error {
public:
    explicit CounterError(const QString& message)
        : std::runtime_error(message.toStdString())
    {}
};

// The clock's local date and time as a day number, to the millisecond.
DayNumber Now();

// Fills the model field by field from SettingValues 0..6; throws CounterError at the first text that does
// not convert, leaving the fields already assigned updated and the rest as they were.
void ComputeCounterModel(CounterModel& model, const SettingsStore& store, DayNumber now,
                         const platform::TimeZoneBiases& biases);
void ComputeCounterModel(CounterModel& model);

// Whole numbers; throw CounterError when the value is out of range.
double WorldCountAt(const CounterModel& model, DayNumber now);
double FilmCountAt(const CounterModel& model, DayNumber now);

// The general form with 15 significant digits: plain digits below 1E15, exponent form from there on.
QString CounterText(double number);

} // namespace stats
