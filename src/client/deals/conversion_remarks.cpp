/*
 * Adds a property's details to a remark when the property is turned into a sale deal or a rent
 * deal. Each Big5 label is converted from UTF-8 on every call.
 */
#include "client/deals/conversion_remarks.h"

#include <string_view>

#include "platform/big5.h"
#include "shared/format/blank_trim.h"

namespace {

void addLine(std::string& block, const char* labelUtf8, std::string_view text) {
  // An empty text adds nothing, so a blank detail leaves no label. Otherwise a CRLF, the Big5
  // label and the text are appended.
  if (text.empty()) return;
  block += "\r\n" + big5(labelUtf8);
  block += text;
}

}  // namespace

std::string saleConversionRemark(const std::string& remark, const SaleOtherData& other) {
  std::string text = remark + "\r\n" + big5("成交其他資料");
  addLine(text, "鎖匙: ", trimBlanks(other.key, Blanks::spaces));
  addLine(text, "查冊日: ", trimBlanks(other.checkDate, Blanks::spaces));
  addLine(text, "查冊編號: ", trimBlanks(other.checkId, Blanks::spaces));
  addLine(text, "地址: ", trimBlanks(other.ownerAddress, Blanks::spaces));
  addLine(text, "公司: ", trimBlanks(other.ownerCompany, Blanks::spaces));
  // The contact is tested after trimming but appended as typed, so its surrounding spaces are
  // kept.
  if (!trimBlanks(other.contact, Blanks::spaces).empty()) text += "\r\n" + big5("聯絡人: ") + other.contact;
  return text;
}

std::string rentConversionRemark(const std::string& remark, const std::string& key) {
  const std::string k(trimBlanks(key, Blanks::spaces));
  if (k.empty()) return remark;
  return remark + big5("出租其他資料") + "\r\n" + big5("鎖匙: ") + k;
}
