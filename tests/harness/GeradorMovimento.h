/*
 * GeraMovimento builds a GeradorMovimento over a connection, and Gera writes products and
 * registers, then each day's coupons, documents, Z reduction and quotes per machine, and last the
 * index statistics. Two states tie the rows together: Maquina carries a printer's counters from
 * day to day, while Dia gathers the totals that coupons add to and the reduction writes out.
 * Random choices come from one Sorteio, so adding, removing or moving a draw changes the rows that
 * follow. The summary returned is added up from the same values that go into the rows.
 */
#pragma once
// A month of sales made up for tests and benchmarks, on company 01: two fiscal printers
// (machines 0001 and 0002, their PDVFISC rows), coupons of 1 to 20 items over taxed (17,
// 7, 12 and 25 %), substituted, exempt, untaxed and service products, about 2 % of the
// coupons and 1 % of the items cancelled, payments by every means (cash with change, card,
// cheque, receivables, tickets, agreements, credit, finance company, freight letters),
// Z reductions stored in both forms, printed non-fiscal documents, type "55" orders taken
// by coupons, quotes, DAV texts and supplies. The same options always give the same rows.
#include "core/config/Contexto.h"
#include "core/config/classFuncoesVorpane.h"
#include "data/firebird/Conexao.h"
#include "data/firebird/Consulta.h"
#include "harness/GeradorProdutos.h"

#include <QtCore/QDate>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <set>

namespace gerador {

// produtos must be above zero, because products are drawn with Ate(produtos), which divides by it.
// With dias at 0 only the registers are written and the statistics recomputed.
struct OpcoesMovimento {
    QDate inicio{2026, 3, 1};
    int dias = 30;
    int cuponsPorDia = 260; // per machine
    int produtos = 2000;
    // Exit invoices of every case the Convênio file knows, one of each per day.
    bool notasSaida = false;
};

// What the rows hold, worked out while writing them, for the checks of the readers.
struct ResumoMovimento {
    // Cancelled coupons are counted here, and cancelled items in itens, so both match the number
    // of rows written and not the number of sales that stand.
    int cupons = 0;
    int itens = 0;
    std::map<QDate, double> vendidoPorDia;     // the items not cancelled, with their coupons' discounts and surcharges
    // Both machines start at 000001 and use up the same count of numbers per day, so each number
    // is listed twice for a day, once per machine.
    std::map<QDate, QStringList> numerosCupom; // coupon numbers of the day, either machine
};

// A machine's position in this list is also its index in maquinas_, which has room for two: a
// third entry here needs a larger array there.
inline const QStringList& Maquinas()
{
    static const QStringList m{QStringLiteral("0001"), QStringLiteral("0002")};
    return m;
}

inline QString SerieMaquina(const QString& maquina)
{
    return QStringLiteral("GERADOR%1").arg(maquina);
}

// One INSERT prepared once, bound by the values' types in the column order.
class Insercao {
public:
    // The column list is joined twice, once as names and once as parameters: columns A and B give
    // "insert into T (A, B) values (:A, :B)". Column names therefore double as parameter names,
    // and the order of the list is the order in which callers must give their values.
    Insercao(sql::Conexao& con, const QString& tabela, const QStringList& colunas)
        : colunas_(colunas),
          q_(con, QStringLiteral("insert into %1 (%2) values (:%3)")
                      .arg(tabela, colunas.join(QStringLiteral(", ")), colunas.join(QStringLiteral(", :"))))
    {
    }
    // Values are matched to columns by position alone. A list that is too short binds null to the
    // remaining columns, and values beyond the last column are ignored, so a column added to a
    // statement needs its value added at the same place in each call.
    void operator()(const QVariantList& valores)
    {
        for (int i = 0; i < colunas_.size(); ++i)
            Define(colunas_[i], valores.value(i));
        q_.Executa();
    }

private:
    void Define(const QString& nome, const QVariant& v)
    {
        // The stored type of the QVariant picks the binding, with no conversion. An empty
        // QVariant() reaches the default branch and becomes null, which is how callers leave a
        // column out. A type not listed, such as qint64 or bool, would end there too, so numbers
        // have to arrive as int or double.
        switch (v.typeId()) {
        case QMetaType::Double:
            return q_.DefineDouble(nome, v.toDouble());
        case QMetaType::Int:
            return q_.DefineInteiro(nome, v.toInt());
        case QMetaType::QDate:
            return q_.DefineData(nome, v.toDate());
        case QMetaType::QString:
            return q_.DefineTexto(nome, v.toString());
        default:
            return q_.DefineNulo(nome);
        }
    }
    QStringList colunas_;
    sql::Consulta q_;
};

// A small fixed generator: the rows never depend on the library's distributions.
class Sorteio {
public:
    // n must be positive. The shift keeps the upper 31 bits of the state, whose low bits repeat in
    // short cycles in a generator of this kind, and the result fits an int without a sign problem.
    int Ate(int n) // 0 .. n-1
    {
        // Unsigned arithmetic wraps modulo 2^64 by definition, which keeps the sequence identical
        // on every platform.
        estado_ = estado_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return int((estado_ >> 33) % std::uint64_t(n));
    }

private:
    std::uint64_t estado_ = 20260301;
};

// Rounds to the nearest cent, halves away from zero: 5 % of 43.25 is 2.1625 and becomes 2.16.
inline double Centavos(double v)
{
    return std::round(v * 100.0) / 100.0;
}

// The tax of a product by its index: rate (0 when none) and the printer's code.
struct Tributo {
    double aliquota;
    QString codigo;
};

// The eight entries repeat along the product index: product 0 is taxed at 17 %, product 7 is a
// service, product 8 is at 17 % again. The index must not be negative.
inline Tributo TributoProduto(int i)
{
    static const Tributo t[] = {{17, QStringLiteral("T17")}, {7, QStringLiteral("T07")}, {12, QStringLiteral("T12")},
                                {25, QStringLiteral("T25")}, {0, QStringLiteral("FF")},  {0, QStringLiteral("II")},
                                {0, QStringLiteral("NN")},   {0, QStringLiteral("S05")}};
    return t[i % 8];
}

// Has to agree with the place of S05 in the table of TributoProduto, the last of eight. Moving
// that entry means changing the 7 here.
inline bool Servico(int i)
{
    return i % 8 == 7;
}

// The integer remainder is taken first and then divided as a double, so prices run from 1.00 to
// 50.90 in steps of 0.10 and repeat after 500 products; product 7 costs 1.70. With the whole and
// half quantities used for coupons, an item's value comes out in whole cents.
inline double PrecoProduto(int i)
{
    return 1.0 + i % 500 / 10.0;
}

// Writes the month in one transaction per day.
class GeradorMovimento {
public:
    GeradorMovimento(sql::Conexao& con, const OpcoesMovimento& opcoes) : con_(con), op_(opcoes) {}

    // Products must exist before Cadastros, which updates them. Days run in order, and within a
    // day machine 0001 is finished before 0002 starts, because both draw from the same generator.
    // Counters and registers are not reset, so a second call on the same object would insert the
    // registers again.
    ResumoMovimento Gera()
    {
        con_.IniciaTransacao();
        GeraProdutos(con_, op_.produtos);
        Cadastros();
        if (op_.notasSaida)
            CadastrosNotas();
        con_.ConfirmaTransacao();
        for (int d = 0; d < op_.dias; ++d) {
            con_.IniciaTransacao();
            for (int m = 0; m < Maquinas().size(); ++m)
                DiaDaMaquina(op_.inicio.addDays(d), m);
            if (op_.notasSaida)
                NotasDoDia(op_.inicio.addDays(d));
            con_.ConfirmaTransacao();
        }
        // Comes after the last day, so that the statistics are computed over the full tables.
        AtualizaEstatisticas();
        return resumo_;
    }

private:
    // These counters only grow, and they carry over from one day to the next. gt is the grand
    // total, raised once a day by the day's gross sales.
    struct Maquina {
        int coo = 0, ccf = 0, crz = 0, gnf = 0, grg = 0, cdc = 0;
        double gt = 0;
    };
    // The amounts obey bruta = sum of porTotalizador + cancelado + descontos, give or take
    // floating-point noise. With 100.00 sold, 10.00 cancelled and a discount of 5.00, bruta is
    // 110.00 and the totalisers hold 95.00. Code that changes one of them has to keep the others
    // in step.
    struct Dia {
        QDate data;
        int maquina;
        int cooInicial;
        double bruta = 0;
        double cancelado = 0;
        double descontos = 0;
        std::map<QString, double> porTotalizador;
    };

    void Cadastros()
    {
        // GeraProdutos has already inserted the products; this gives each one the rate, type and
        // price that the functions above derive from its index. Coupons and invoices call the same
        // functions and do not read the table, so the two agree only as long as both go through
        // them.
        sql::Consulta produto(con_, QStringLiteral("update Produto set AliqIcmsReg00 = :A, AliqIcmsPdv = :A, "
                                                   "TipoProd = :T, Preco = :P where CodProd = :C"));
        for (int i = 0; i < op_.produtos; ++i) {
            produto.DefineDouble(QStringLiteral("A"), TributoProduto(i).aliquota);
            produto.DefineTexto(QStringLiteral("T"), Servico(i) ? QStringLiteral("S") : QStringLiteral("R"));
            produto.DefineDouble(QStringLiteral("P"), PrecoProduto(i));
            produto.DefineTexto(QStringLiteral("C"), CodigoProduto(i));
            produto.Executa();
        }
        Insercao cliente(con_, QStringLiteral("Cliente"),
                         {QStringLiteral("CodCliente"), QStringLiteral("Nome"), QStringLiteral("CGCCPF")});
        for (int c = 1; c <= 40; ++c) // customers 41 to 50 have no row
            cliente(
                {Cliente(c), QStringLiteral("CLIENTE %1").arg(c), QStringLiteral("%1").arg(c, 11, 10, QChar(u'0'))});
        Insercao pdv(con_, QStringLiteral("PDVFISC"),
                     {QStringLiteral("codempresa"), QStringLiteral("maquina"), QStringLiteral("NumeroMaquina"),
                      QStringLiteral("numSerie"), QStringLiteral("Marca"), QStringLiteral("Modelo"),
                      QStringLiteral("TipoECF"), QStringLiteral("NumeroOrdemECF")});
        for (const QString& m : Maquinas()) {
            // The series is stored here in the encoded form made by CodificaIni, while the
            // documents and reductions carry it plain. Code that joins them has to convert one
            // side.
            const QString serie = SerieMaquina(m);
            pdv({QStringLiteral("01"), m.right(3), QString::number(m.toInt()),
                 Funcoes()->CodificaIni(serie, int(serie.size())), QStringLiteral("MARCA"), QStringLiteral("MODELO"),
                 QStringLiteral("ECF-IF"), m});
        }
    }

    // Index statistics as a restored or maintained database has them: the optimizer
    // keeps the ones of the empty tables until they are recomputed.
    void AtualizaEstatisticas()
    {
        // Leaves out the system's own indices. The trim is needed because Firebird keeps these
        // names in a padded column.
        sql::Consulta indices(con_, QStringLiteral("select trim(rdb$index_name) as NOME from rdb$indices "
                                                   "where coalesce(rdb$system_flag, 0) = 0"));
        indices.Abre();
        QStringList nomes;
        // The names are collected before the statements run, so the cursor is not being read while
        // the indices are changed. An identifier cannot be bound as a parameter, hence the
        // concatenation below.
        for (; !indices.Eof(); indices.Proximo())
            nomes << indices.CampoPorNome(QStringLiteral("NOME")).Texto();
        con_.IniciaTransacao();
        for (const QString& nome : nomes)
            sql::Consulta(con_, QStringLiteral("set statistics index ") + nome, sql::Consulta::Modo::Bruto).Executa();
        con_.ConfirmaTransacao();
    }

    // Operations, customers of another state, abroad and a person, and the loose product
    // the invoices of unknown products are filed under.
    void CadastrosNotas()
    {
        Insercao operacao(con_, QStringLiteral("CdOperc"),
                          {QStringLiteral("CodOper"), QStringLiteral("GeraLivros"), QStringLiteral("GeraLivroIPI"),
                           QStringLiteral("FreteIncideICMS")});
        operacao({QStringLiteral("501"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("N")});
        operacao({QStringLiteral("502"), QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("N")});
        operacao({QStringLiteral("503"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("S")});
        Insercao cliente(con_, QStringLiteral("Cliente"),
                         {QStringLiteral("CodCliente"), QStringLiteral("Nome"), QStringLiteral("CGCCPF"),
                          QStringLiteral("Estado"), QStringLiteral("Pessoa_FJ"), QStringLiteral("InscEst")});
        cliente({QStringLiteral("90000001"), QStringLiteral("CLIENTE SP"), QStringLiteral("44.555.666/0001-99"),
                 QStringLiteral("SP"), QStringLiteral("J"), QStringLiteral("123.456.789")});
        cliente({QStringLiteral("90000002"), QStringLiteral("CLIENTE EX"), QString(), QStringLiteral("EX"),
                 QStringLiteral("J"), QString()});
        cliente({QStringLiteral("90000003"), QStringLiteral("CLIENTE PF"), QStringLiteral("123.456.789-09"),
                 QStringLiteral("PR"), QStringLiteral("F"), QStringLiteral("5555")});
        sql::Consulta(con_, QStringLiteral("insert into Produto (CodProd, Descricao, UnidadeSaida, TipoProd) "
                                           "values ('P00001', 'PRODUTO AVULSO', 'UN', 'R')"))
            .Executa();
    }

    // One invoice of each case: regular with freight, exempt operation, another state,
    // cancelled, taken by a coupon, series A, consumer series D1, without items, abroad,
    // a person, and an item of a product the register lacks.
    void NotasDoDia(const QDate& data)
    {
        con_.IniciaTransacao();
        struct Caso {
            const char* serie;
            const char* cliente;
            const char* operacao;
            const char* cancelado;
            // Also a marker: 0 writes an invoice without items, and -1 writes one item whose
            // product code is 999999.
            int itens;
            double frete;
            bool cupom;
        };
        static const Caso casos[] = {
            {"1", "00000001", "501", "N", 3, 15.5, false}, {"1", "00000002", "502", "N", 2, 0, false},
            {"1", "90000001", "503", "N", 2, 8, false},    {"1", "00000003", "501", "S", 1, 4, false},
            {"1", "00000004", "501", "N", 2, 0, true},     {"A", "00000005", "501", "N", 1, 0, false},
            {"D1", "00000006", "501", "N", 3, 0, false},   {"1", "00000007", "501", "N", 0, 0, false},
            {"1", "90000002", "501", "N", 1, 0, false},    {"1", "90000003", "501", "N", 1, 0, false},
            {"1", "00000008", "501", "N", -1, 0, false}};
        for (const Caso& c : casos) {
            // notas_ is not reset between days, so numbers stay unique across the month and across
            // the series: the first day uses 1 to 11, the second 12 to 22.
            const QString numero = QString::number(++notas_);
            const QString serie = QString::fromLatin1(c.serie);
            QVariant pedido;
            // Only the case taken by a coupon gets an order, and the invoice then names it. It is
            // the fifth case, so on the first day its code is N0000005. In the other cases pedido
            // stays an empty QVariant and the column is null.
            if (c.cupom) {
                pedido = QStringLiteral("N%1").arg(notas_, 7, 10, QChar(u'0'));
                pedidoNota_({QStringLiteral("01"), QStringLiteral("51"), pedido, QString::fromLatin1(c.cliente), data,
                             QStringLiteral("00000001"), QStringLiteral("56")});
            }
            double total = 0;
            const int itens = c.itens < 0 ? 1 : c.itens;
            for (int i = 0; i < itens; ++i) {
                // Drawn even when the code written is 999999: the price and the tax of that item
                // still come from the product drawn.
                const int produto = sorteio_.Ate(op_.produtos);
                const Tributo t = TributoProduto(produto);
                const double quantidade = 1 + sorteio_.Ate(5);
                const double preco = PrecoProduto(produto);
                total += quantidade * preco;
                itemNota_({QStringLiteral("01"), numero, serie, i + 1,
                           c.itens < 0 ? QStringLiteral("999999") : CodigoProduto(produto), quantidade, preco,
                           t.aliquota, t.aliquota > 0 ? 100.0 : 0.0,
                           t.aliquota > 0 ? QStringLiteral("000") : QStringLiteral("040")});
            }
            // With items, the total is their sum plus freight and BaseICM is left null. Without
            // items there is nothing to sum, so both the total and the base are a flat 100.
            nota_({QStringLiteral("01"), numero, serie, QString::fromLatin1(c.operacao), QStringLiteral("5102"), data,
                   QString::fromLatin1(c.cliente), QString::fromLatin1(c.cancelado), c.frete,
                   itens ? total + c.frete : 100.0, itens ? QVariant() : QVariant(100.0), pedido});
        }
        con_.ConfirmaTransacao();
    }

    // Pads to eight digits: 7 gives 00000007. Cliente(0), used by the orders of PedidoDav, is a
    // code Cadastros does not register, since its customers start at 1.
    static QString Cliente(int c) { return QStringLiteral("%1").arg(c, 8, 10, QChar(u'0')); }
    static QString Texto6(int n) { return QStringLiteral("%1").arg(n, 6, 10, QChar(u'0')); }

    void DiaDaMaquina(const QDate& data, int m)
    {
        Maquina& estado = maquinas_[m];
        // The first number of the day is noted before a coupon takes it. With 260 coupons, three
        // documents and one reduction, a day uses 264 numbers, so the second day starts at 265.
        Dia dia{data, m, estado.coo + 1};
        for (int c = 0; c < op_.cuponsPorDia; ++c)
            Cupom(dia, estado);
        // The order follows the numbering: the documents take the numbers after the last coupon.
        // The reduction comes after them, because it closes the day's range and writes totals that
        // have to be complete.
        Documentos(dia, estado);
        Reducoes(dia, estado);
        Davs(dia);
    }

    struct Item {
        int produto;
        double quantidade;
        double preco;
        bool cancelado;
    };

    // Draws the items first and adds up the day's totals, then writes the rows: the order if there
    // is one, the items and the closing row. Ajuste runs last because it needs the discount and
    // surcharge that Encerramento draws.
    void Cupom(Dia& dia, Maquina& estado)
    {
        const QString cupom = Texto6(++estado.coo);
        ++estado.ccf;
        const bool cancelado = sorteio_.Ate(50) == 0;
        std::vector<Item> itens(1 + sorteio_.Ate(20));
        double vendido = 0;
        for (Item& item : itens) {
            item.produto = sorteio_.Ate(op_.produtos);
            // One item in ten gets a half quantity, 0.5, 1.5, 2.5 or 3.5; the others get 1, 2 or
            // 3.
            item.quantidade = sorteio_.Ate(10) == 0 ? 0.5 + sorteio_.Ate(4) : 1 + sorteio_.Ate(3);
            item.preco = PrecoProduto(item.produto);
            // In a cancelled coupon every item is cancelled, and the draw is skipped by the short
            // circuit. Swapping the two operands would use up extra draws and change all the rows
            // that follow.
            item.cancelado = cancelado || sorteio_.Ate(100) == 0;
            const double valor = item.quantidade * item.preco;
            // Gross sales take in cancelled items as well; those are then set against cancelado
            // and stay out of the totalisers.
            dia.bruta += valor;
            if (item.cancelado) {
                dia.cancelado += valor;
                continue;
            }
            vendido += valor;
            dia.porTotalizador[Totalizador(item.produto)] += valor;
            resumo_.vendidoPorDia[dia.data] += valor;
        }
        // The draw comes before the test for cancellation, so it is made for cancelled coupons
        // too. The order is written first because its code goes into the coupon's closing row.
        const QString dav = sorteio_.Ate(40) == 0 && !cancelado ? PedidoDav(dia, cupom, itens, vendido) : QString();
        Itens(dia, cupom, itens);
        const auto [desconto, acrescimo] = Encerramento(dia, estado, cupom, cancelado, vendido, dav);
        Ajuste(dia, itens, desconto, acrescimo);
        resumo_.cupons++;
        resumo_.itens += int(itens.size());
        resumo_.numerosCupom[dia.data] << cupom;
    }

    // The till marks an untaxed item's kind: 1 not levied, 2 substitution, 3 exempt.
    static QVariant TipoAliquotaZero(const Tributo& t)
    {
        const QString tipos[][2] = {{QStringLiteral("NN"), QStringLiteral("1")},
                                    {QStringLiteral("FF"), QStringLiteral("2")},
                                    {QStringLiteral("II"), QStringLiteral("3")}};
        for (const auto& [codigo, tipo] : tipos)
            if (t.codigo == codigo)
                return tipo;
        // Taxed products and the service code S05 match none of the three kinds and leave the
        // column null.
        return QVariant();
    }

    static QString Totalizador(int produto)
    {
        const Tributo t = TributoProduto(produto);
        // The rate is written in hundredths, padded to four digits: 17 gives T1700 and 7 gives
        // T0700. Untaxed codes shrink to their first letter, so FF becomes F, and the service code
        // is spelled out as S0500.
        if (t.aliquota > 0)
            return QStringLiteral("T%1").arg(int(t.aliquota * 100), 4, 10, QChar(u'0'));
        return t.codigo == u"S05" ? QStringLiteral("S0500") : t.codigo.left(1);
    }

    void Itens(const Dia& dia, const QString& cupom, const std::vector<Item>& itens)
    {
        const QString maquina = Maquinas()[dia.maquina];
        for (size_t i = 0; i < itens.size(); ++i) {
            const Item& it = itens[i];
            const Tributo t = TributoProduto(it.produto);
            item_({QStringLiteral("01"), maquina, cupom, QStringLiteral("%1").arg(i + 1, 3, 10, QChar(u'0')),
                   CodigoProduto(it.produto), maquina, QStringLiteral("0000"), it.quantidade, it.preco, 0.0, t.aliquota,
                   it.quantidade * it.preco, it.quantidade * it.preco,
                   it.cancelado ? QStringLiteral("S") : QStringLiteral("N"), t.codigo, QStringLiteral("UN"),
                   QStringLiteral("S"), TipoAliquotaZero(t)});
        }
    }

    // The coupon's discount or surcharge on its subtotal as the printer credits it: the
    // grand total grows by a surcharge, a discount goes to DT, and the rest is spread over
    // the totalisers of the items standing, each its share truncated to the cent, the cents
    // left to the largest. A cancelled coupon's surcharge is cancelled with it.
    void Ajuste(Dia& dia, const std::vector<Item>& itens, double desconto, double acrescimo)
    {
        dia.bruta += acrescimo;
        dia.descontos += desconto;
        // Works in whole cents, rounded item by item, so that the shares below can be split by
        // integer division without losing track of a cent.
        std::map<QString, qint64> bases;
        qint64 subtotal = 0;
        for (const Item& item : itens) {
            const qint64 valor = item.cancelado ? 0 : std::llround(item.quantidade * item.preco * 100);
            if (valor != 0)
                bases[Totalizador(item.produto)] += valor;
            subtotal += valor;
        }
        // No item stands, either because the coupon was cancelled or because each item was
        // cancelled singly. There is no totaliser to credit, and the division below would be by
        // zero. The discount is zero here too, being a share of a sale of zero, so only the
        // surcharge has to be offset.
        if (subtotal == 0) {
            dia.cancelado += acrescimo;
            return;
        }
        const qint64 ajuste = std::llround((acrescimo - desconto) * 100);
        qint64 resto = ajuste;
        auto maior = bases.begin();
        std::map<QString, qint64> partes;
        for (auto b = bases.begin(); b != bases.end(); ++b) {
            // Integer division truncates toward zero, for a discount as for a surcharge. A
            // surcharge of 100 cents over F 500 and T1700 1000 gives 33 and 66, leaving 1 in
            // resto.
            resto -= partes[b->first] = b->second * ajuste / subtotal;
            // Only a strictly larger base replaces the current one, so on a tie the first
            // totaliser in key order takes the leftover cents.
            if (b->second > maior->second)
                maior = b;
        }
        // In the example the cent left goes to T1700, making 67. The parts now add up to exactly
        // the adjustment, which keeps the totalisers in balance with the gross sales.
        partes[maior->first] += resto;
        for (const auto& [totalizador, parte] : partes) {
            dia.porTotalizador[totalizador] += parte / 100.0;
            resumo_.vendidoPorDia[dia.data] += parte / 100.0;
        }
    }

    // The net total is paid by one means, or by cash and card; cash is rounded up and
    // gives change. Answers the coupon's discount and surcharge.
    std::pair<double, double> Encerramento(const Dia& dia, const Maquina& estado, const QString& cupom, bool cancelado,
                                           double vendido, const QString& dav)
    {
        // vendido is zero for a cancelled coupon, and so is the discount, but the surcharge can
        // still be drawn; Ajuste then cancels it.
        const double desconto = sorteio_.Ate(20) == 0 ? Centavos(vendido * 0.05) : 0.0;
        const double acrescimo = sorteio_.Ate(50) == 0 ? 1.0 : 0.0;
        const double liquido = Centavos(vendido - desconto + acrescimo);
        std::vector<double> meios(kMeios.size(), 0.0);
        double troco = 0;
        const int modo = sorteio_.Ate(20);
        // Modes 0 to 7 are cash alone and 12 is half card, half cash. For 43.20, cash alone is
        // 50.00 with 6.80 change; split, the card takes 21.60, the cash is 30.00 and the change
        // 8.40.
        if (modo < 8 || modo == 12) {
            const double emCartao = modo == 12 ? Centavos(liquido / 2) : 0.0;
            meios[1] = emCartao;
            meios[0] = std::ceil((liquido - emCartao) / 10.0) * 10.0;
            troco = Centavos(meios[0] - (liquido - emCartao));
        } else {
            // Position 0 is cash, so the 1 added skips it: mode 8 pays by position 9 and mode 9
            // wraps round to position 1, the card.
            meios[1 + modo % 9] = liquido;
        }
        // One coupon in ten names a customer, drawn from 1 to 50. Only the first 40 are
        // registered, so some coupons point to a customer without a row.
        const int cliente = sorteio_.Ate(10) == 0 ? 1 + sorteio_.Ate(50) : 0;
        // These values follow the fixed columns of ColunasEncerra one for one, and the payment
        // amounts are appended after them in the order of kMeios.
        QVariantList v{QStringLiteral("01"),
                       Maquinas()[dia.maquina],
                       cupom,
                       Maquinas()[dia.maquina],
                       dia.data,
                       cliente ? Cliente(cliente) : QVariant(),
                       QStringLiteral("S"),
                       cancelado ? QStringLiteral("S") : QStringLiteral("N"),
                       QStringLiteral("10:00"),
                       estado.ccf,
                       0,
                       desconto,
                       acrescimo,
                       troco,
                       dav.isEmpty() ? QVariant() : QVariant(dav)};
        for (double valor : meios)
            v << valor;
        encerra_(v);
        return {desconto, acrescimo};
    }

    // The order matters twice: it gives the columns at the end of the Encerra statement and the
    // positions Encerramento writes to, with cash at 0 and card at 1.
    inline static const QStringList kMeios{QStringLiteral("VlrDinheiro"),   QStringLiteral("VlrCartao"),
                                           QStringLiteral("VlrCheque"),     QStringLiteral("VlrChPreDatado"),
                                           QStringLiteral("VlrReceber"),    QStringLiteral("VlrTicket"),
                                           QStringLiteral("VlrConvenio"),   QStringLiteral("VlrCredito"),
                                           QStringLiteral("VlrFinanceira"), QStringLiteral("VlrCartaFrete")};

    static QStringList ColunasEncerra()
    {
        return QStringList{
                   QStringLiteral("CodEmpresa"),   QStringLiteral("Pdv"),          QStringLiteral("Cupom"),
                   QStringLiteral("Maquina"),      QStringLiteral("Dt_Movimento"), QStringLiteral("CodCliente"),
                   QStringLiteral("Flag"),         QStringLiteral("Cancelado"),    QStringLiteral("Hora"),
                   QStringLiteral("CCF"),          QStringLiteral("GNF"),          QStringLiteral("VlrDesconto"),
                   QStringLiteral("VlrAcrescimo"), QStringLiteral("VlrTroco"),     QStringLiteral("CodDav")}
               + kMeios;
    }

    // A DAV stored as a type "55" order and taken by the coupon.
    QString PedidoDav(const Dia& dia, const QString& cupom, const std::vector<Item>& itens, double total)
    {
        const QString codigo = QStringLiteral("%1").arg(++pedidos_, 8, 10, QChar(u'0'));
        pedidoC_({QStringLiteral("01"), QStringLiteral("55"), codigo, Cliente(0), dia.data, QStringLiteral("S"), total,
                  cupom, QStringLiteral("02"), Maquinas()[dia.maquina]});
        // A product drawn more than once in the coupon gets one order line, with the quantity of
        // its first item. The order's total still comes from the whole coupon.
        std::set<int> vistos;
        for (const Item& it : itens)
            if (vistos.insert(it.produto).second)
                pedidoI_({QStringLiteral("01"), QStringLiteral("55"), codigo, Cliente(0), CodigoProduto(it.produto),
                          QStringLiteral("0000"), it.quantidade, it.preco, 0.0, QStringLiteral("UN")});
        return codigo;
    }

    // A management report, a supply receipt and a card voucher after the coupons;
    // the supply is also a row of Sangria, with a withdrawal.
    void Documentos(const Dia& dia, Maquina& estado)
    {
        const QString maquina = Maquinas()[dia.maquina];
        // Each document advances its own counter through the pointer and also takes the next COO.
        // After 260 coupons, the first day's three rows carry COO 261, 262 and 263.
        const std::pair<const char*, int*> docs[] = {{"RG", &estado.grg}, {"CN", &estado.gnf}, {"CC", &estado.cdc}};
        for (const auto& [denominacao, contador] : docs) {
            ++*contador;
            documento_({QStringLiteral("01"), maquina, SerieMaquina(maquina), ++estado.coo, dia.data, estado.gnf,
                        estado.grg, estado.cdc, QString::fromLatin1(denominacao), dia.data,
                        QStringLiteral("22:00:00")});
        }
        // sangrias_ is shared by both machines and runs through all days, so the codes S000000001,
        // S000000002 and so on do not repeat.
        for (const auto& [dc, valor] : {std::pair{"C", 50.0}, std::pair{"D", 200.0}})
            sangria_({QStringLiteral("S%1").arg(++sangrias_, 9, 10, QChar(u'0')), dia.data, valor,
                      QString::fromLatin1(dc), QStringLiteral("01")});
    }

    void Reducoes(const Dia& dia, Maquina& estado)
    {
        const QString maquina = Maquinas()[dia.maquina];
        const QString serie = SerieMaquina(maquina);
        // The day's gross goes into the grand total before the row is written, so the row holds
        // the total including its own day.
        estado.gt += dia.bruta;
        const QString crz = Texto6(++estado.crz);
        // The reduction takes a COO of its own, and that number closes the day's range: 000001 to
        // 000264 on the first day with the default options.
        const QString coo = Texto6(++estado.coo);
        reducaoC_({serie, dia.data, maquina, Texto6(dia.cooInicial), coo, crz, QStringLiteral("000001"), dia.bruta,
                   estado.gt, dia.cancelado, dia.descontos});
        reducoesZ_({QStringLiteral("01"), maquina, serie, dia.data, crz, coo, QStringLiteral("000001"), dia.data,
                    QStringLiteral("23:00:00"), dia.bruta});
        int sequencia = 0;
        // The map is ordered by key, so the sequence numbers follow the totaliser codes
        // alphabetically and come out the same on each run. Both stored forms get the same
        // amounts.
        for (const auto& [codigo, valor] : dia.porTotalizador) {
            reducaoI_({serie, dia.data, codigo, valor});
            detalheZ_({QStringLiteral("01"), maquina, serie, dia.data, ++sequencia, crz, codigo, valor});
        }
        // Cancellations and discounts are extra detail lines in this form, while the other form
        // holds them as columns of its header row. The cancellation line is written even at zero,
        // the discount line only when there was one.
        detalheZ_(
            {QStringLiteral("01"), maquina, serie, dia.data, ++sequencia, crz, QStringLiteral("Can-T"), dia.cancelado});
        if (dia.descontos > 0)
            detalheZ_({QStringLiteral("01"), maquina, serie, dia.data, ++sequencia, crz, QStringLiteral("DT"),
                       dia.descontos});
    }

    void Davs(const Dia& dia)
    {
        // Each code is used twice, for a quote and for a DAV text of twice its value: 10, 20 and
        // 30 against 20, 40 and 60. Only the first quote of the three carries a coupon number.
        for (int i = 0; i < 3; ++i) {
            const QString codigo = QStringLiteral("%1").arg(++davs_, 8, 10, QChar(u'0'));
            orcamento_({QStringLiteral("01"), codigo, dia.data, 10.0 * (i + 1),
                        i == 0 ? QVariant(Texto6(maquinas_[dia.maquina].coo)) : QVariant(), Maquinas()[dia.maquina]});
            davTxt_({QStringLiteral("01"), codigo, dia.data, QStringLiteral("PEDIDO"), 20.0 * (i + 1), i + 1});
        }
    }

    // Must stay declared before the Insercao members: members are initialised in declaration
    // order, and each of those is built from con_.
    sql::Conexao& con_;
    OpcoesMovimento op_;
    ResumoMovimento resumo_;
    Sorteio sorteio_;
    // One entry per machine in Maquinas(), indexed by the same position.
    Maquina maquinas_[2];
    // Shared by both machines and not reset between days, so that the codes made from them stay
    // unique in their tables.
    int pedidos_ = 0, sangrias_ = 0, davs_ = 0, notas_ = 0;
    // From here on, one statement per table and column set, built with the object and reused for
    // each row. The column order is the contract with the calls above: a column moved here must
    // move in the value list too.
    Insercao item_{con_,
                   QStringLiteral("VendPdv"),
                   {QStringLiteral("CodEmpresa"), QStringLiteral("Pdv"), QStringLiteral("Cupom"),
                    QStringLiteral("Item"), QStringLiteral("CodProd"), QStringLiteral("Maquina"),
                    QStringLiteral("CodGrade"), QStringLiteral("Quantidade"), QStringLiteral("VlrUnit"),
                    QStringLiteral("VlrDesc"), QStringLiteral("AliqIcms"), QStringLiteral("BaseICMS"),
                    QStringLiteral("TotalItem"), QStringLiteral("Cancelado"), QStringLiteral("CodAliqICMS"),
                    QStringLiteral("UnidadeSaida"), QStringLiteral("Flag"), QStringLiteral("TipoAliqZero")}};
    Insercao encerra_{con_, QStringLiteral("Encerra"), ColunasEncerra()};
    Insercao pedidoC_{con_,
                      QStringLiteral("PedidoC"),
                      {QStringLiteral("CodEmpresa"), QStringLiteral("TipoPedido"), QStringLiteral("CodPedido"),
                       QStringLiteral("CodCliente"), QStringLiteral("DataPedido"), QStringLiteral("Faturado"),
                       QStringLiteral("TotalPedido"), QStringLiteral("NumCupom"), QStringLiteral("StatusPedido"),
                       QStringLiteral("Maquina")}};
    Insercao pedidoI_{con_,
                      QStringLiteral("PedidoI"),
                      {QStringLiteral("CodEmpresa"), QStringLiteral("TipoPedido"), QStringLiteral("CodPedido"),
                       QStringLiteral("CodCliente"), QStringLiteral("CodProd"), QStringLiteral("CodGrade"),
                       QStringLiteral("Quantidade"), QStringLiteral("PrecoUnit"), QStringLiteral("DescontoVlr"),
                       QStringLiteral("UnidadeSaida")}};
    Insercao documento_{con_,
                        QStringLiteral("demaisdocumentosecf"),
                        {QStringLiteral("codempresa"), QStringLiteral("maquina"), QStringLiteral("numserie"),
                         QStringLiteral("COO"), QStringLiteral("datamovimento"), QStringLiteral("GNF"),
                         QStringLiteral("GRG"), QStringLiteral("CDC"), QStringLiteral("Denominacao"),
                         QStringLiteral("datafinalemissao"), QStringLiteral("horafinalemissao")}};
    Insercao sangria_{con_,
                      QStringLiteral("Sangria"),
                      {QStringLiteral("CodSangria"), QStringLiteral("DataSangria"), QStringLiteral("Valor"),
                       QStringLiteral("DC"), QStringLiteral("CodEmpresa")}};
    Insercao reducaoC_{con_,
                       QStringLiteral("ReducaoZ_C"),
                       {QStringLiteral("NumSerie"), QStringLiteral("DataReducao"), QStringLiteral("Maquina"),
                        QStringLiteral("COOInicial"), QStringLiteral("COOFinal"), QStringLiteral("ContadorReducoes"),
                        QStringLiteral("ReinicioOperacao"), QStringLiteral("VendaBruta"),
                        QStringLiteral("TotalizadorGeral"), QStringLiteral("Cancelamentos"),
                        QStringLiteral("Descontos")}};
    Insercao reducaoI_{con_,
                       QStringLiteral("ReducaoZ_I"),
                       {QStringLiteral("NumSerie"), QStringLiteral("DataReducao"), QStringLiteral("ICMS"),
                        QStringLiteral("ValorICMS")}};
    Insercao reducoesZ_{con_,
                        QStringLiteral("reducoesz"),
                        {QStringLiteral("codempresa"), QStringLiteral("maquina"), QStringLiteral("numserie"),
                         QStringLiteral("datamovimento"), QStringLiteral("crz"), QStringLiteral("coo"),
                         QStringLiteral("cro"), QStringLiteral("dataemissao"), QStringLiteral("horaemissao"),
                         QStringLiteral("vendabrutadiaria")}};
    Insercao detalheZ_{con_,
                       QStringLiteral("detalhereducoesz"),
                       {QStringLiteral("codempresa"), QStringLiteral("maquina"), QStringLiteral("numserie"),
                        QStringLiteral("datamovimento"), QStringLiteral("sequencia"), QStringLiteral("crz"),
                        QStringLiteral("codigoaliquota"), QStringLiteral("valoracumulado")}};
    Insercao orcamento_{con_,
                        QStringLiteral("OrcCabe"),
                        {QStringLiteral("CodEmpresa"), QStringLiteral("codorc"), QStringLiteral("dataorcamento"),
                         QStringLiteral("TotalOrcamento"), QStringLiteral("NumCupom"), QStringLiteral("Maquina")}};
    Insercao nota_{con_,
                   QStringLiteral("NfSaidC"),
                   {QStringLiteral("CodEmpresa"), QStringLiteral("NumNf"), QStringLiteral("Serie"),
                    QStringLiteral("CodOper"), QStringLiteral("NOP"), QStringLiteral("Dt_Emissao"),
                    QStringLiteral("CodCliente"), QStringLiteral("Cancelado"), QStringLiteral("Frete"),
                    QStringLiteral("TotalNF"), QStringLiteral("BaseICM"), QStringLiteral("CodPedido")}};
    Insercao itemNota_{con_,
                       QStringLiteral("NfSaidI"),
                       {QStringLiteral("CodEmpresa"), QStringLiteral("NumNf"), QStringLiteral("Serie"),
                        QStringLiteral("Item"), QStringLiteral("CodProd"), QStringLiteral("Quantidade"),
                        QStringLiteral("PrecoUnit"), QStringLiteral("AliqICM"), QStringLiteral("BaseICM"),
                        QStringLiteral("CodTribut")}};
    // A second statement on PedidoC, since an order behind an invoice fills the two import columns
    // that the coupon orders of pedidoC_ leave out.
    Insercao pedidoNota_{con_,
                         QStringLiteral("PedidoC"),
                         {QStringLiteral("CodEmpresa"), QStringLiteral("TipoPedido"), QStringLiteral("CodPedido"),
                          QStringLiteral("CodCliente"), QStringLiteral("DataPedido"),
                          QStringLiteral("CodPedidoImportado"), QStringLiteral("TipoPedidoImportado")}};
    Insercao davTxt_{con_,
                     QStringLiteral("davtxt"),
                     {QStringLiteral("codempresa"), QStringLiteral("coddav"), QStringLiteral("datadav"),
                      QStringLiteral("titulodav"), QStringLiteral("totaldav"), QStringLiteral("COO")}};
};

// A new generator for each call, so the draws and counters start afresh and equal options repeat
// the same rows. The database must not already hold them.
inline ResumoMovimento GeraMovimento(sql::Conexao& con, const OpcoesMovimento& opcoes = {})
{
    return GeradorMovimento(con, opcoes).Gera();
}

} // namespace gerador
