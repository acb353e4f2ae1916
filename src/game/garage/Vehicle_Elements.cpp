/*
 * Puts the lights in a known state each time the car is enabled, headlights and inner light off
 * and flares on only in the main menu; two named operations then switch the headlights.
 */
#include "game/garage/Vehicle_Elements.h"

#include "game/garage/GarageScene.h"
#include "game/garage/GarageUi.h"

namespace tv {

using namespace garage;

void Vehicle_Elements::RegisterOperations() {
  Op("EnableFrontLights", &Vehicle_Elements::EnableFrontLights);
  Op("DisableFrontLights", &Vehicle_Elements::DisableFrontLights);
}

void Vehicle_Elements::OnEnable() {
  SetInstance(instance);
  Hide(FrontLights);
  Hide(InnerLight);
  Show(Front_Flares, InMainMenu(*this));
}

void Vehicle_Elements::EnableFrontLights() { Show(FrontLights); }
void Vehicle_Elements::DisableFrontLights() { Hide(FrontLights); }

}  // namespace tv
