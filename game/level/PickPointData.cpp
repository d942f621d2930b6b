/*
 * Binds the fields of one tow job to the names by which reflection finds them.
 */
#include "game/level/PickPointData.h"

#include "engine/core/Reflection.h"

void PickPointData::Describe(engine::TypeBuilder<PickPointData>& type) {
    type.Field("PickPoint", &PickPointData::PickPoint);
    type.Field("TowPos", &PickPointData::TowPos);
    type.Field("TowCar", &PickPointData::TowCar);
    type.Field("CarNo", &PickPointData::CarNo);
}
