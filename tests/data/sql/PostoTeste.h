#pragma once
// A fuel station on a real till database: the sale fixture (company 01, PDV 0001, ECF
// "001", salesman 0001 logged in as CAIXA1), tank 01 of fuel "GAS" with nozzles 01/01
// and 01/03, a whole-day open shift, the clock at 15/03/2024 10:00:00, and the pump
// controller writing fuellings through its own attachment.
#include "VendaTeste.h"

#include "core/registros/classAbastecimento.h"
#include "core/registros/classBico.h"
#include "standins/bombas/Concentrador.h"

#include "harness/FixedClock.h"
#include "harness/FuelFixture.h"

namespace sql::teste {

inline const QDate kHoje(2024, 3, 15);

class PostoTeste {
public:
    explicit PostoTeste(bool turnoDoDia = true) : PostoTeste(turnoDoDia, nullptr) {}
    // The station on a server database, where a controller of another process reaches it.
    explicit PostoTeste(const ParametrosConexao& servidor) : PostoTeste(true, &servidor) {}

private:
    PostoTeste(bool turnoDoDia, const ParametrosConexao* servidor) : v(servidor ? VendaTeste(*servidor) : VendaTeste())
    {
        posto.Produto(QStringLiteral("GAS"), QStringLiteral("GASOLINA COMUM"));
        posto.Tanque(QStringLiteral("01"), QStringLiteral("GAS"));
        posto.Bico(QStringLiteral("01/01"), QStringLiteral("01"));
        posto.Bico(QStringLiteral("01/03"), QStringLiteral("01"));
        if (turnoDoDia)
            posto.TurnoAberto(QStringLiteral("0001"), QStringLiteral("CTRL1"), kHoje);
    }

public:
    TDmFireBird& dm() const { return v.dm(); }

    // A fuelling of the controller on the test day.
    bombas::Gravado Abastece(const QString& bico, double litros, const QString& hora,
                             std::optional<double> encerrante = std::nullopt)
    {
        bombas::Abastecimento a;
        a.codBico = bico;
        a.litros = litros;
        a.quando = QDateTime(kHoje, QTime::fromString(hora, QStringLiteral("hh:mm:ss")));
        a.encerrante = encerrante;
        return controlador.Abastece(a);
    }
    // What the till hands to ExcluiAbastecimento: date, time and nozzle of a fuelling.
    static std::unique_ptr<TAbastecimento> Chave(const QString& bico, const QString& hora)
    {
        auto a = std::make_unique<TAbastecimento>();
        a->SetData(QDateTime(kHoje, QTime(0, 0)));
        a->SetHora(hora);
        a->SetCodBico(bico);
        return a;
    }
    // A coupon of this machine (PDV 0001, ECF "001") on the test day, not cancelled; extra
    // columns replace the defaults.
    void Cupom(const QString& cupom, const TestDatabase::Linha& extra = {})
    {
        TestDatabase::Linha l{{QStringLiteral("CODEMPRESA"), QStringLiteral("01")},
                              {QStringLiteral("PDV"), QStringLiteral("0001")},
                              {QStringLiteral("CUPOM"), cupom},
                              {QStringLiteral("MAQUINA"), QStringLiteral("001")},
                              {QStringLiteral("DT_MOVIMENTO"), kHoje},
                              {QStringLiteral("HORA"), QStringLiteral("10:00")},
                              {QStringLiteral("CANCELADO"), QStringLiteral("N")}};
        l.insert(extra);
        v.banco.Insere(QStringLiteral("ENCERRA"), {l});
    }
    // Item "001" of GAS on the nozzle, in the coupon of company 01 and PDV 0001 unless extra
    // columns say otherwise.
    void Item(const QString& cupom, const QVariant& bico, const TestDatabase::Linha& extra = {})
    {
        TestDatabase::Linha l{{QStringLiteral("CODEMPRESA"), QStringLiteral("01")},
                              {QStringLiteral("PDV"), QStringLiteral("0001")},
                              {QStringLiteral("CUPOM"), cupom},
                              {QStringLiteral("ITEM"), QStringLiteral("001")},
                              {QStringLiteral("CODPROD"), QStringLiteral("GAS")},
                              {QStringLiteral("CODBICO"), bico}};
        l.insert(extra);
        v.banco.Insere(QStringLiteral("VENDPDV"), {l});
    }
    // A coupon of this machine with one fuel item.
    void ItemVendido(const QString& cupom, const QString& hora, const QString& bico, double quantidade,
                     double litragemBomba)
    {
        Cupom(cupom, {{QStringLiteral("HORA"), hora}});
        Item(cupom, bico,
             {{QStringLiteral("QUANTIDADE"), quantidade},
              {QStringLiteral("LITRAGEMBOMBA"), litragemBomba},
              {QStringLiteral("TOTALITEM"), quantidade * 5}});
    }
    qint64 Pendentes() { return v.Conta(QStringLiteral("MVABAST where EMITIDO is null or EMITIDO = 'N'")); }

    VendaTeste v;
    FuelFixture posto{v.banco};
    FixedClockGuard relogio{QDateTime(kHoje, QTime(10, 0))};
    bombas::Concentrador controlador{v.banco.Parametros()};
};

} // namespace sql::teste
