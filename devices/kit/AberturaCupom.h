#pragma once
// The last step of a coupon's opening the families share: the new coupon's COO and the CRO
// read back (either one unreadable fails the opening) and the step-log line.
class TZuvImp;

bool ConfirmaCupomAberto(TZuvImp& driver);
