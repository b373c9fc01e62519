#pragma once
// Registers the people screens that Library opens by name: the sign-in landing and the user card.
void registerPeopleScreens();
