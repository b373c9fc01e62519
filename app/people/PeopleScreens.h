#pragma once
// Registers the people screens that Library and the lower features open by name: the sign-in
// landing, the user card, the report form, and the share sheet.
void registerPeopleScreens();
