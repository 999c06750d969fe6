<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>LinkMessages</name>
    <message>
        <source>Write error</source>
        <translation>写入错误</translation>
    </message>
    <message>
        <source>Communication failure!</source>
        <translation>通讯失败！</translation>
    </message>
    <message>
        <source>Warning</source>
        <comment>port choice</comment>
        <extracomment>%1 is the port number; the Chinese text reads &quot;Com%1口打开错误！请重新设置！&quot;</extracomment>
        <translation>通讯口设置错误</translation>
    </message>
    <message>
        <source>The Com%1 can&apos;t open! Please select other one!</source>
        <translation>Com%1口打开错误！请重新设置！</translation>
    </message>
</context>
<context>
    <name>PortTexts</name>
    <message>
        <source>%1 is open</source>
        <translation>%1 已打开</translation>
    </message>
    <message>
        <source>%1 is held by another program</source>
        <translation>%1 被其他程序占用</translation>
    </message>
    <message>
        <source>%1: permission denied; add your user to the dialout group (sudo usermod -aG dialout $USER) and log in again</source>
        <translation>%1：没有权限；请把用户加入 dialout 组（sudo usermod -aG dialout $USER）后重新登录</translation>
    </message>
    <message>
        <source>%1 is not mapped to any device</source>
        <translation>%1 没有对应的设备</translation>
    </message>
    <message>
        <source>%1 does not exist</source>
        <translation>%1 不存在</translation>
    </message>
    <message>
        <source>%1 is not a serial port</source>
        <translation>%1 不是串口</translation>
    </message>
    <message>
        <source>%1 cannot be opened</source>
        <translation>%1 无法打开</translation>
    </message>
    <message>
        <source>%1 cannot be opened: %2</source>
        <translation>%1 无法打开：%2</translation>
    </message>
    <message>
        <source>%1 went away (adapter unplugged or the other side closed); choose the port again once it is back</source>
        <translation>%1 已断开（适配器被拔出或对方已关闭）；恢复后请重新选择串口</translation>
    </message>
</context>
</TS>
