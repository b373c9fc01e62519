#pragma once
// The painters behind DDImages::imageNamed, gathered by theme, one table per file.
#include "kit/graphics/Image.h"

#include <functional>
#include <map>
#include <string>

namespace DDImages {

using Painters = std::map<std::string, std::function<kit::Image()>, std::less<>>;

// Question detail: its bottom bar, the answer row's buttons, the place icon, the app icon.
const Painters& questionPainters();
// The home feed's rows: the arrow and the more-pictures mark.
const Painters& homePainters();
// The question form: the photo grid's tiles, the photo row's delete button, the form bar's buttons.
const Painters& askPainters();
// The root tab bar: its slot icons (grey, and green when selected) and the quick-ask button.
const Painters& tabPainters();
// The search tab: its nothing-found picture.
const Painters& searchPainters();
// The crop picker: the crop row's add button.
const Painters& cropPainters();
// The message tab: the message kinds' icons and the empty list's picture.
const Painters& messagePainters();
// The sign-in landing: its header and the social sign-in sheet's buttons.
const Painters& loginPainters();
// The user cards: the cover, the top buttons, the follow states and the sex icons.
const Painters& cardPainters();
// The invitation screen: its gold coin.
const Painters& invitePainters();
// The activity and gift pop-ups: the red envelope's faces, cover, coin and persona, and the close icon.
const Painters& giftPainters();
// The mine tab: its rows' icons.
const Painters& minePainters();
// The default avatars: "default_avatar_1" to "default_avatar_13" and "default_avatar_gray".
const Painters& avatarPainters();

} // namespace DDImages
