#pragma once
// The status line's texts: one per code 0 to 65, white except the paper and drawer alarms.
#include "core/controle/DiaFiscal.h"

#include <QtCore/QString>

#include <cstdint>

struct TMsgPadrao {
    QString Texto;
    std::uint32_t Cor = 0xFFFFFF; // RGB
};

constexpr std::uint32_t kCorStatusNormal = 0xFFFFFF;
constexpr std::uint32_t kCorStatusAlarme = 0xFF0000;
constexpr int kCodigosStatus = 66;

// Fills the record for a code 0 to 65; any other code leaves it as it was. Code 26 names
// the TEF manager or the SiTef libraries by [TEF] TIPOTEF. Code 0 is "Caixa Livre!" only
// while an item can be sold: the fiscal day takes sales and no closing the printer made waits
// to be recorded (`cupomNaoGravado`, its coupon); otherwise it says why not, in the alarm
// colour. While an item's recording is undecided (`itemIncerto`, "Item 003"), codes 0 and 1
// name it instead, in the alarm colour: nothing can be sold into that coupon.
void PreencheMsgPadrao(int codigo, int tipoTef, TMsgPadrao& msg, TDiaFiscal dia = TDiaFiscal::Aberto,
                       const QString& cupomNaoGravado = {}, const QString& itemIncerto = {});
