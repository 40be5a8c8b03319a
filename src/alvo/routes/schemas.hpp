#pragma once
// Table layouts owned by the routes module.
#include "platform/table.hpp"

namespace corvel::alvo::routes {

// "bd/routes.db": one record per waypoint of a stored route, no key (records
// of one route are written together, in waypoint order).
platform::TableSchema schema_routes();

// "bd/qrroutes.db": the legs of the last exported route.
platform::TableSchema schema_qrroutes();

}  // namespace corvel::alvo::routes
