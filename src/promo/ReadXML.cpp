#include "promo/ReadXML.h"

namespace ts {

TS_REFLECT(ReadXML) {
  c.Static("crossPromoLink", &ReadXML::crossPromoLink);
  c.Static("rateme_text", &ReadXML::rateme_text);
  c.Static("rateme_id", &ReadXML::rateme_id);
  c.Static("isMultiplayer", &ReadXML::isMultiplayer);
  c.Static("downloadNow_gotolink", &ReadXML::downloadNow_gotolink);
}

}  // namespace ts
