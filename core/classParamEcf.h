#pragma once
// Settings of the till: VorpaneECF.Ini, VorpaneECFImp.Ini and the database-held switches.

class TParamsEcf {
public:
    virtual ~TParamsEcf() = default;
};
