#pragma once
// The sign-in landing: the first screen of every sign-in, shown only by the sign-in gate. Its close
// button dismisses the sign-in stack and leaves the gate's pending action in place.
#include "kit/ui/ViewController.h"

class TLLoginViewController : public kit::ViewController {
public:
    void viewDidLoad() override;
    void closeAction();
};
