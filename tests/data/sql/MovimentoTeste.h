/*
 * Fills the closing, item and Z reduction tables with rows for one company, so that tests of the
 * readers state only the columns they care about. Cupom and Item build a row of defaults, lay the
 * caller's columns over it and insert it; the two are tied only by the coupon number that the test
 * passes to both. DetalheReducao adds the day's totalisers and answers the sum to compare with.
 * LinhasDoCursor then turns what a reader returns into texts that can be compared whole.
 */
#pragma once
// Rows of a sold coupon for the readers of the fiscal files: a closing row and its items
// on company 01, with only the columns a test names over sensible defaults.
#include "CadastroTeste.h"

#include <QtCore/QDate>

namespace sql::teste {

class MovimentoTeste : public CadastroTeste {
public:
    // The day written by Cupom and formatted by Dia and DiaDigitado. A test that changes it must
    // do so before inserting, as rows already written keep the old day. DetalheReducao does not
    // use it and takes its date as an argument.
    QDate dia{2026, 3, 5};

    void Cupom(const QString& cupom, const TestDatabase::Linha& colunas = {})
    {
        TestDatabase::Linha l{{QStringLiteral("CodEmpresa"), QStringLiteral("01")},
                              {QStringLiteral("Pdv"), QStringLiteral("0001")},
                              {QStringLiteral("Cupom"), cupom},
                              {QStringLiteral("Maquina"), QStringLiteral("0001")},
                              {QStringLiteral("Dt_Movimento"), dia},
                              {QStringLiteral("Cancelado"), QStringLiteral("N")},
                              {QStringLiteral("CCF"), 1},
                              {QStringLiteral("GNF"), 0}};
        // The caller's columns go in last so that they win over the defaults; a column without a
        // default is simply added.
        Sobre(l, colunas);
        banco.Insere(QStringLiteral("Encerra"), {l});
    }
    // An item of quantidade x preco at the rate, not cancelled.
    void Item(const QString& cupom, const QString& item, const QString& codProd, double quantidade, double preco,
              double aliquota, const TestDatabase::Linha& colunas = {})
    {
        // TotalItem and CodAliqICMS are worked out from the arguments: 3 x 2.50 at 17 gives 7.50
        // and "T", while a rate of 0 gives "F". Overriding VlrDesc or Quantidade through colunas
        // does not recompute the total, so a test that does so must also pass TotalItem if it
        // matters.
        TestDatabase::Linha l{{QStringLiteral("CodEmpresa"), QStringLiteral("01")},
                              {QStringLiteral("Pdv"), QStringLiteral("0001")},
                              {QStringLiteral("Cupom"), cupom},
                              {QStringLiteral("Item"), item},
                              {QStringLiteral("CodProd"), codProd},
                              {QStringLiteral("Maquina"), QStringLiteral("0001")},
                              {QStringLiteral("Quantidade"), quantidade},
                              {QStringLiteral("VlrUnit"), preco},
                              {QStringLiteral("VlrDesc"), 0.0},
                              {QStringLiteral("AliqIcms"), aliquota},
                              {QStringLiteral("TotalItem"), quantidade * preco},
                              {QStringLiteral("Cancelado"), QStringLiteral("N")},
                              {QStringLiteral("CodAliqICMS"), aliquota > 0 ? QStringLiteral("T") : QStringLiteral("F")},
                              {QStringLiteral("UnidadeSaida"), QStringLiteral("UN")}};
        Sobre(l, colunas);
        banco.Insere(QStringLiteral("VendPdv"), {l});
    }
    // The totalisers a printer's Z reported for the machine's day, by code and value, in
    // the order of their index; answers their sum, the day's gross sale.
    using Totais = QList<QPair<QString, double>>;
    double DetalheReducao(const QString& maquina, const QString& serie, const QDate& data, const Totais& totais)
    {
        double bruta = 0;
        int sequencia = 0;
        // Numbering starts at 1 in each call: totals of 100 and 50 are written as sequences 1 and
        // 2 and answer 150. An empty list writes nothing and answers 0.
        for (const auto& [codigo, valor] : totais) {
            bruta += valor;
            banco.Insere(QStringLiteral("detalhereducoesz"), {{{QStringLiteral("codempresa"), QStringLiteral("01")},
                                                               {QStringLiteral("maquina"), maquina},
                                                               {QStringLiteral("numserie"), serie},
                                                               {QStringLiteral("datamovimento"), data},
                                                               {QStringLiteral("sequencia"), ++sequencia},
                                                               {QStringLiteral("crz"), QStringLiteral("000012")},
                                                               {QStringLiteral("codigoaliquota"), codigo},
                                                               {QStringLiteral("valoracumulado"), valor}}});
        }
        return bruta;
    }
    QString Dia() const { return dia.toString(QStringLiteral("dd.MM.yyyy")); }
    QString DiaDigitado() const { return dia.toString(QStringLiteral("dd/MM/yyyy")); }

private:
    static void Sobre(TestDatabase::Linha& l, const TestDatabase::Linha& colunas)
    {
        for (auto it = colunas.cbegin(); it != colunas.cend(); ++it)
            l.insert(it.key(), it.value());
    }
};

// The rows of a cursor as "column=value" texts, in the order of the names given.
inline std::vector<std::string> LinhasDoCursor(TCursorLinhas& c, const QStringList& campos)
{
    // Reading starts at the cursor's current row and runs it to the end, so a second call on the
    // same cursor answers an empty list.
    std::vector<std::string> r;
    for (; !c.Eof(); c.Next()) {
        QStringList partes;
        for (const QString& campo : campos) {
            const QVariant v = c.FieldByName(campo);
            // Doubles are fixed at two decimals with a point, so 7.5 in TotalItem reads
            // "TotalItem=7.50"; other types use their plain text.
            partes << campo + QLatin1Char('=')
                          + (v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'f', 2) : v.toString());
        }
        r.push_back(partes.join(QLatin1Char(' ')).toStdString());
    }
    return r;
}

} // namespace sql::teste
