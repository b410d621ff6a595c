#pragma once
// Registers the payment dialogs of the closing (cash, ticket, cards, receivable, finance
// company, customer credits, freight letters, change cheques, agreements, cheques) on the
// openings the closing screen and the settlement call.
void RegistraDialogosPagamento();
