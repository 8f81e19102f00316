// DateFloor: the ground floor with the date library and the country
// settings, which set the date library's DateFormat and the text settings'
// DecimalPoint.
#pragma once

#include "common/CommonFloor.h"
#include "common/country/CountrySettings.h"
#include "common/platform/Platform.h"
#include "dates/DateLibrary.h"

namespace vorlix {

struct DateFloor : CommonFloor {
  // The parts on the services of `platform`, which must outlive them.
  explicit DateFloor(Platform& services)
      : CommonFloor(services), dates(services.clock, errors), country(services.environment, dates.DateFormat, text) {}

  DateLibrary dates;
  CountrySettings country;
};

}  // namespace vorlix
