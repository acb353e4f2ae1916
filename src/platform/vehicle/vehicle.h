#pragma once
// The vehicle layer: controller, wheels, camera, AI driver, scene manager, settings.
#include "platform/vehicle/AIDriver.h"
#include "platform/vehicle/FieldOfViewHolder.h"
#include "platform/vehicle/VehicleBuilder.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSceneManager.h"
#include "platform/vehicle/VehicleSettings.h"
#include "platform/vehicle/WheelCollider.h"
